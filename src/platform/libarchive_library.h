#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <memory>

// libarchive's functions that the archive reader calls, from the library loaded when the first
// archive is read rather than when the program starts. Linked the usual way, the library and
// the eleven it brings cost every run about 3 ms and 3 MB at its start, and most runs read no
// archive. Each member has the name and type of the library's own function.
class LibArchiveLibrary {
 public:
  // The library with all of its functions, or null when it cannot be loaded or lacks one.
  static std::unique_ptr<LibArchiveLibrary> Load();
  // The same from the library of that file name (looked for as the dynamic loader looks).
  static std::unique_ptr<LibArchiveLibrary> LoadNamed(const char* file_name);
  ~LibArchiveLibrary();
  LibArchiveLibrary(const LibArchiveLibrary&) = delete;
  LibArchiveLibrary& operator=(const LibArchiveLibrary&) = delete;

  decltype(&::archive_read_new) archive_read_new = nullptr;
  decltype(&::archive_read_free) archive_read_free = nullptr;
  decltype(&::archive_read_support_format_zip_seekable) archive_read_support_format_zip_seekable =
      nullptr;
  decltype(&::archive_read_support_format_7zip) archive_read_support_format_7zip = nullptr;
  decltype(&::archive_read_open_fd) archive_read_open_fd = nullptr;
  decltype(&::archive_read_open_memory) archive_read_open_memory = nullptr;
  decltype(&::archive_read_next_header) archive_read_next_header = nullptr;
  decltype(&::archive_read_data) archive_read_data = nullptr;
  decltype(&::archive_entry_pathname) archive_entry_pathname = nullptr;
  decltype(&::archive_entry_filetype) archive_entry_filetype = nullptr;
  decltype(&::archive_entry_is_encrypted) archive_entry_is_encrypted = nullptr;
  decltype(&::archive_entry_mtime_is_set) archive_entry_mtime_is_set = nullptr;
  decltype(&::archive_entry_mtime) archive_entry_mtime = nullptr;

 private:
  LibArchiveLibrary() = default;
  void* handle_ = nullptr;
};

#include "platform/libarchive_library.h"

#include <dlfcn.h>

namespace {

// Sets `function` to the library's function of that name; false when it has none.
template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

}  // namespace

std::unique_ptr<LibArchiveLibrary> LibArchiveLibrary::Load() {
  // The name of the library the build found (its major version, so the interface of these
  // headers).
  return LoadNamed(TALVEX_LIBARCHIVE_SONAME);
}

std::unique_ptr<LibArchiveLibrary> LibArchiveLibrary::LoadNamed(const char* file_name) {
  // RTLD_NODELETE: a reader made later finds the library still loaded, at the cost of a lookup.
  void* handle = dlopen(file_name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) return nullptr;
  std::unique_ptr<LibArchiveLibrary> library(new LibArchiveLibrary());
  library->handle_ = handle;
  LibArchiveLibrary& l = *library;
  const bool found =
      Find(handle, "archive_read_new", l.archive_read_new) &&
      Find(handle, "archive_read_free", l.archive_read_free) &&
      Find(handle, "archive_read_support_format_zip_seekable",
           l.archive_read_support_format_zip_seekable) &&
      Find(handle, "archive_read_support_format_7zip", l.archive_read_support_format_7zip) &&
      Find(handle, "archive_read_open_fd", l.archive_read_open_fd) &&
      Find(handle, "archive_read_open_memory", l.archive_read_open_memory) &&
      Find(handle, "archive_read_next_header", l.archive_read_next_header) &&
      Find(handle, "archive_read_data", l.archive_read_data) &&
      Find(handle, "archive_entry_pathname", l.archive_entry_pathname) &&
      Find(handle, "archive_entry_filetype", l.archive_entry_filetype) &&
      Find(handle, "archive_entry_is_encrypted", l.archive_entry_is_encrypted) &&
      Find(handle, "archive_entry_mtime_is_set", l.archive_entry_mtime_is_set) &&
      Find(handle, "archive_entry_mtime", l.archive_entry_mtime);
  if (!found) return nullptr;
  return library;
}

LibArchiveLibrary::~LibArchiveLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

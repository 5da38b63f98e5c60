#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

// Files held in memory, for tests. Names are used exactly as given.
class MemoryFileSystem : public FileSystem {
 public:
  // The file contents by name; a committed new file appears here.
  std::map<std::string, std::string> Files;
  // Names whose open fails, with the error number to give.
  std::map<std::string, int> OpenErrors;
  // Names whose reading fails after the given number of bytes, with error 57.
  std::map<std::string, std::size_t> ReadFailsAfter;
  // Names whose writing fails once the file would grow past the given size, with error 61.
  std::map<std::string, std::size_t> WriteFailsAfter;
  // How reads hand out the bytes: a few at a time (so that a line arrives over several
  // reads), or up to and including the next line feed (so that every line arrives whole and a
  // reader's next read reuses its buffer as soon as a line is taken).
  enum class Reads { FewBytes, WholeLines };
  // Names that are a symbolic link or a special file: they open and exist as their contents
  // say, but OpenRegularForReading refuses them.
  std::set<std::string> NotRegular;
  Reads ReadsGive = Reads::FewBytes;
  // Folders besides those that hold a file of Files (which exist by holding it): "UP" or
  // "UP/SUB". A listed name in NotRegular is listed as a special file.
  std::set<std::string> Folders;
  // Modification times of files (nanoseconds since 1970); a file not here has a time that its
  // contents give.
  std::map<std::string, std::int64_t> ModifiedNs;
  // Sizes a listing gives for files too large to hold (the contents give the others).
  std::map<std::string, std::uint64_t> ListedSizes;
  // Names of files that a new file replacing them was told it may let go of (LetReplacedGo).
  std::set<std::string> LetGo;

  int OpenForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) override;
  int CreateReplacing(const std::string& name, std::unique_ptr<WritableFile>* file) override;
  int OpenRegularForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) override;
  bool Exists(const std::string& name) override;
  std::string Locate(const std::string& name) override { return name; }
  FileStamp Stamp(const std::string& name) override;
  int LockFolderOf(const std::string& name, const std::function<void()>& waiting,
                   std::unique_ptr<FolderLock>* lock) override;
  int LockFile(const std::string& name, const std::function<void()>& waiting,
               std::unique_ptr<FolderLock>* lock) override;
  int OpenForAppend(const std::string& name, std::unique_ptr<WritableFile>* file) override;
  int CheckWritable(const std::string& name) override;
  std::vector<std::string> OtherCaseNames(const std::string& name) override;
  // Lists the files and folders whose names begin with the folder's name and "/" or "\\"
  // (those without such a part when the name is "" or "."), in byte order.
  int ListFolder(const std::string& name,
                 const std::function<void(const FolderEntry&)>& each) override;
};

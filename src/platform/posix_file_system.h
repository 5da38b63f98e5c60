/*
 * Backs FileSystem with the real files: a name that exists as written is used as is, and otherwise
 * it is matched part by part regardless of letter case, as Locate does through names_.
 */
#pragma once

#include "platform/file_system.h"
#include "platform/name_resolver.h"

// The real files. Names use "\" or "/" between folders; a name that does not exist exactly
// as written is matched part by part without regard to letter case (NameResolver).
class PosixFileSystem : public FileSystem {
 public:
  int OpenForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) override;
  // Bytes go to an unnamed or hidden temporary file and replace the target only on Commit, so a
  // discarded or destroyed file leaves the earlier one as it was.
  int CreateReplacing(const std::string& name, std::unique_ptr<WritableFile>* file) override;
  // Refuses pipes, links, folders and devices, so an uploaded name can neither hold the run nor
  // lead to another file.
  int OpenRegularForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) override;
  int OpenRegularFollowing(const std::string& name, std::unique_ptr<ReadableFile>* file) override;
  bool Exists(const std::string& name) override;
  std::string Locate(const std::string& name) override { return names_.Resolve(name); }
  std::vector<std::string> OtherCaseNames(const std::string& name) override {
    return NamesAlike(names_.Resolve(name));
  }
  FileStamp Stamp(const std::string& name) override;
  int LockFolderOf(const std::string& name, const std::function<void()>& waiting,
                   std::unique_ptr<FolderLock>* lock) override;
  int LockFile(const std::string& name, const std::function<void()>& waiting,
               std::unique_ptr<FolderLock>* lock) override;
  int OpenForAppend(const std::string& name, std::unique_ptr<WritableFile>* file) override;
  int CheckWritable(const std::string& name) override;
  int ListFolder(const std::string& name,
                 const std::function<void(const FolderEntry&)>& each) override;

 private:
  NameResolver names_;
};

#pragma once

#include "platform/file_system.h"

// The path under which `name` exists on disk: backslashes become slashes, and each part that
// does not exist as written is matched to an entry of its folder without regard to the case
// of a..z (the first match in byte order wins). Parts with no match stay as written.
std::string ResolveName(const std::string& name);

// The real files. Names use "\" or "/" between folders; a name that does not exist exactly
// as written is matched part by part without regard to letter case (ResolveName).
class PosixFileSystem : public FileSystem {
 public:
  int OpenForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) override;
  int CreateReplacing(const std::string& name, std::unique_ptr<WritableFile>* file) override;
  bool Exists(const std::string& name) override;
  std::string Locate(const std::string& name) override { return ResolveName(name); }
};

#include "platform/error_numbers.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/path_parts.h"

namespace {

// The folder that would hold `path`: "." for a bare name, "/" for a name in the root.
bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

int FileErrorNumber(int system_error, const std::string& path) {
  switch (system_error) {
    case ENOENT:
      return IsFolder(FolderOf(path)) ? FileError::NotFound : FileError::PathNotFound;
    case ENOTDIR:
      return FileError::PathNotFound;
    case EACCES:
    case EROFS:
    case EPERM:
      return FileError::PermissionDenied;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return FileError::DiskFull;
    case EMFILE:
    case ENFILE:
      return FileError::TooManyFiles;
    case EIO:
      return FileError::DeviceIo;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return FileError::BadName;
    default:  // EISDIR among them
      return FileError::PathFileAccess;
  }
}

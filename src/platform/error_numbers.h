#pragma once

#include <string>

// The program's file-error numbers.
namespace FileError {
constexpr int NotFound = 53;
constexpr int DeviceIo = 57;
constexpr int DiskFull = 61;
constexpr int BadName = 64;
constexpr int TooManyFiles = 67;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
// Not a system error: the file to be replaced has other hard links, and replacing it would
// split them. Reported with its own message and the number 75.
constexpr int HardLinked = 1075;
// Not a system error: the file a new file was to replace changed after it was read (another
// program added to it or replaced it), so putting the new file in place would lose that.
constexpr int ReplacedFileChanged = 1076;
// Not a system error: a named pipe or a device where only a regular file is read (a check that
// must neither wait for a writer nor read without end).
constexpr int NotRegular = 1077;
}  // namespace FileError

// Maps a system error code (errno) to the program's numbering. `path` is the file name the
// failed call was given (already resolved), so that a missing folder on the path gives 76
// rather than 53.
int FileErrorNumber(int system_error, const std::string& path);

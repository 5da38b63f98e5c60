#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The files as the program sees them. Every failure is a file-error number of the program's
// numbering (53 not found, 70 permission denied, 75 path/file access error ...), never errno.

class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Reads up to `size` bytes into `buffer`. Returns the count read, 0 at the end of the file,
  // or -1 on a failure with `*error` set to its number.
  virtual long Read(char* buffer, std::size_t size, int* error) = 0;
};

class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Writes all `size` bytes or fails; returns false with `*error` set on a failure.
  virtual bool Write(const char* data, std::size_t size, int* error) = 0;
  // Puts the written file in place under its name (flushed to disk first), replacing the
  // earlier file of that name. Returns false with `*error` set on a failure.
  virtual bool Commit(int* error) = 0;
  // Throws away what was written: an earlier file of the name stays untouched. A file that is
  // destroyed without Commit is discarded.
  virtual void Discard() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens a text file for reading. Returns 0 and sets `*file`, or returns the error number.
  // Shared mode needs nothing more: other programs may always read and write meanwhile.
  virtual int OpenForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) = 0;
  // Creates a file for writing that replaces the file of that name once committed.
  virtual int CreateReplacing(const std::string& name, std::unique_ptr<WritableFile>* file) = 0;
  // True when a file of that name can be opened for reading.
  virtual bool Exists(const std::string& name) = 0;
  // The path under which the file of that name is found, for handing to another program.
  virtual std::string Locate(const std::string& name) = 0;
};

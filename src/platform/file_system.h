#pragma once

// Folder platform/: the operating system behind small interfaces (files, the command runner,
// the archive reader, the clock, signals), with the POSIX implementations. It includes nothing
// from the other folders.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How every interface of this folder reports a failure:
// - An operation that can fail returns an int: 0 when it succeeded, else a file-error number of
//   the program's numbering (error_numbers.h: 53 not found, 70 permission denied, 75 path/file
//   access error ...), never errno. What it produces goes to out-parameters, which are set only
//   on success.
// - A failure is reported by the call that caused it; for a file being written, at the latest
//   by its Commit. Nothing is reported later, at another call.
// - A query that cannot fail returns its value (Exists, Locate, Stamp, Now).
// - ArchiveReader alone answers with an enum: what it finds is one of three outcomes that the
//   caller treats differently, none of them a failure with a file-error number.
// - A signal that ends the program is no failure: wherever the program waits or moves a block
//   of data, it throws Interrupted (interrupts.h).
// The line reader and the line writer on top of these files turn a failure into FileFailure,
// the exception that ends the program.

// A file's identity and the state of its contents at one moment: a file that was replaced,
// written or touched since shows another stamp.
struct FileStamp {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Size = 0;
  std::int64_t ModifiedNs = 0;

  bool Known() const { return Inode != 0; }
  bool SameFile(const FileStamp& other) const {
    return Known() && Device == other.Device && Inode == other.Inode;
  }
  bool operator==(const FileStamp&) const = default;
};

class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // The file as it was when opened.
  virtual FileStamp Stamp() const { return {}; }
  // Reads up to `size` bytes into `buffer` and sets `*count` to how many were read (0 at the end
  // of the file).
  virtual int Read(char* buffer, std::size_t size, std::size_t* count) = 0;
};

class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Writes all `size` bytes or fails.
  virtual int Write(const char* data, std::size_t size) = 0;
  // Puts the written file in place under its name (flushed to disk first), replacing the
  // earlier file of that name.
  virtual int Commit() = 0;
  // Makes Commit refuse (FileError::ReplacedFileChanged) unless the file it replaces still
  // shows `stamp` at the very last moment before the new file takes its name.
  virtual void ReplaceOnlyIf(const FileStamp& stamp) { (void)stamp; }
  // Says that nothing of this program reads the file this one replaces any more: its pages in
  // the system's file cache may be let go while this one is written, a stretch with each
  // write, instead of all at once when this one takes its name. Only a hint about the cache;
  // the replaced file stays as it is until Commit.
  virtual void LetReplacedGo() {}
  // Throws away what was written: an earlier file of the name stays untouched. A file that is
  // destroyed without Commit is discarded.
  virtual void Discard() = 0;
};

// One entry of a folder as listed: what it is and, for a regular file, its stamp. A link is
// followed: a link to a regular file is a regular file, one that leads nowhere is Other.
struct FolderEntry {
  enum class Kind { Regular, Folder, Other };
  std::string_view Name;  // the name's bytes as on disk, valid during the call it is handed to
  Kind Type = Kind::Other;
  FileStamp Stamp;  // of a regular file (the one a link leads to); unknown for the others
};

// Held while a run writes a new file into a folder; released when destroyed.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens a text file for reading. Shared mode needs nothing more: other programs may always read
  // and write meanwhile.
  virtual int OpenForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) = 0;
  // Creates a file for writing that replaces the file of that name once committed. A link is
  // followed: the file it names is replaced, with its owner, group and permission bits. A file
  // that is no regular file (a pipe, a device) is written straight into. A regular file with
  // other hard links is refused (FileError::HardLinked).
  virtual int CreateReplacing(const std::string& name, std::unique_ptr<WritableFile>* file) = 0;
  // Opens a file for reading only when it is a regular file under that name itself: a symbolic
  // link (to anything) or a special file is refused with error 75, and a named pipe never holds
  // the program up. For files that another program leaves behind.
  virtual int OpenRegularForReading(const std::string& name,
                                    std::unique_ptr<ReadableFile>* file) = 0;
  // Opens a file for reading only when it is a regular file (links followed): a named pipe or
  // a device is not even opened, so nothing waits or reads without end, and is refused with
  // FileError::NotRegular; a folder with error 75.
  virtual int OpenRegularFollowing(const std::string& name, std::unique_ptr<ReadableFile>* file) {
    return OpenForReading(name, file);
  }
  // True when a regular file of that name (or a link to one) can be opened for reading.
  virtual bool Exists(const std::string& name) = 0;
  // The path under which the file of that name is found, for handing to another program.
  virtual std::string Locate(const std::string& name) = 0;
  // The stamp of the file of that name now (links followed); an unknown stamp when there is
  // none.
  virtual FileStamp Stamp(const std::string& name) = 0;
  // Takes the exclusive lock of the folder in which the file of that name is (or would be)
  // created, which every run writing a new file there takes. When another holds it, runs
  // `waiting` once and waits; an interrupt ends the wait (Interrupted). Fails when the folder
  // cannot be opened or its file system keeps no locks.
  virtual int LockFolderOf(const std::string& name, const std::function<void()>& waiting,
                           std::unique_ptr<FolderLock>* lock) = 0;
  // Takes the exclusive lock of the file of that name itself (links followed). A run takes it
  // on the target it reads, after the folder lock, so that runs writing one new directory
  // exclude each other even where its folder cannot be opened; and on GETDIZ.BAT while it runs
  // it and reads the FILE_ID.DIZ it leaves, which runs started in one folder share. The waiting
  // callback may be empty. Once the lock is held, the name
  // must still name the locked file (the run that held it may have replaced it), else the file
  // it names now is locked instead. A lock already in `*lock` is kept inside the new one and
  // released after it. Fails, leaving `*lock` as it was, when the name names no regular file
  // or its file system keeps no locks.
  virtual int LockFile(const std::string& name, const std::function<void()>& waiting,
                       std::unique_ptr<FolderLock>* lock) = 0;
  // Opens a file for adding lines at its end, creating it when missing; nothing already in it
  // is ever changed. Commit and Discard both just close it: what was written stays.
  virtual int OpenForAppend(const std::string& name, std::unique_ptr<WritableFile>* file) = 0;
  // The error number that creating or appending to a file of that name would give now (0 when
  // it would succeed), found without creating or changing anything.
  virtual int CheckWritable(const std::string& name) = 0;
  // The other entries of the folder where the file of that name is found (as Locate finds it)
  // whose names differ from its name only in the case of a..z, in byte order: the files the
  // name might have meant.
  virtual std::vector<std::string> OtherCaseNames(const std::string& name) = 0;
  // Hands each entry of the folder of that name ("." and ".." aside) to `each`, in no given
  // order, without opening any of them (a named pipe or a device holds nothing up). A folder
  // that is a link is followed. An entry that vanishes while it is listed is left out. On a
  // failure the entries handed out so far are to be thrown away.
  virtual int ListFolder(const std::string& name,
                         const std::function<void(const FolderEntry&)>& each) = 0;
};

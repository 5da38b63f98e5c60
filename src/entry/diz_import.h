#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/run_settings.h"
#include "core/run_watcher.h"
#include "entry/diz_wrap.h"
#include "platform/archive_reader.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"

// True when descriptions are to come from FILE_ID.DIZ but nothing can take them out of the
// archives: /STARTUSEDIZ is set, the built-in reader is not, and there is no GETDIZ.BAT in the
// current folder.
bool NoDizCommand(const RunSettings& settings, FileSystem& files);

// Takes the description of an archive entry from the FILE_ID.DIZ inside the archive: the
// user's GETDIZ.BAT is run with the archive's path and is to leave FILE_ID.DIZ in the current
// folder, or (BuiltInDiz) the program reads the member out of the archive itself, with
// GETDIZ.BAT as the fallback for ZIP files it cannot read. The text is word-wrapped into the
// entry's record from column 34 and into further records from column 3.
struct DizResult {
  DizOutcome Outcome = DizOutcome::NotAnArchive;
  DizLines Lines;  // with Outcome Taken: the record with the text, and the further records
};

class DizImport {
 public:
  DizImport(const RunSettings& settings, FileSystem& files, CommandRunner& commands,
            ArchiveReader& archives);

  // The description of the archive named by `name` (the entry's name field), looked up in
  // `sub_dir` and then in the current folder, wrapped into `record` (LineLen characters).
  DizResult ImportDiz(std::string_view name, const std::string& sub_dir, std::string record,
                      int LineLen);

  // The description of the scanned file at `path` (found as it stands): a ZIP or 7z archive
  // by its extension. With the built-in reader, DESC.SDI and then FILE_ID.ANS stand in for a
  // missing FILE_ID.DIZ.
  DizResult ImportScannedDiz(const std::string& path, std::string record, int LineLen);

  static constexpr const char* CommandFile = "GETDIZ.BAT";
  static constexpr const char* DizFile = "FILE_ID.DIZ";
  // The most of a FILE_ID.DIZ member that is read out of an archive; the rest is dropped.
  static constexpr std::size_t MaxDizBytes = std::size_t{1} << 20;

 private:
  enum class Found { None, Zip, SevenZip };
  // Whether `path` names an existing archive whose type is read; `path` becomes the path under
  // which the upper-case name with its extension is found. `*archive_name` becomes true when
  // the name is that of an archive type read, found or not.
  Found FindArchive(std::string& path, bool* archive_name) const;
  // The text of the archive found at `path`; `scanned`: with the other description members.
  DizResult ImportFrom(const std::string& path, Found found, std::string record, int LineLen,
                       bool scanned);

  const RunSettings& settings_;
  FileSystem& files_;
  CommandRunner& commands_;
  ArchiveReader& archives_;
};

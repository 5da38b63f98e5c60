#pragma once

#include <string>

#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "run/run_settings.h"
#include "run/run_state.h"
#include "start/start_reader.h"

// True when descriptions are to come from FILE_ID.DIZ but nothing can take them out of the
// archives: /STARTUSEDIZ is set and there is no GETDIZ.BAT in the current folder.
bool NoDizCommand(const RunSettings& settings, FileSystem& files);

// Takes the description of a ZIP file entry from the FILE_ID.DIZ inside the archive: the
// user's GETDIZ.BAT is run with the archive's path and is to leave FILE_ID.DIZ in the current
// folder; its text is word-wrapped into the entry line from column 34 and into further lines
// from column 3, and handed on as a folded StartLine.
class DizImport {
 public:
  DizImport(const RunSettings& settings, RunState& state, FileSystem& files,
            CommandRunner& commands, StartReader& reader);

  DizOutcome ImportDiz();
  // Runs GETDIZ.BAT when `path` names an existing ZIP file; `path` becomes the upper-case
  // name with ".ZIP". Returns whether the command was run; `*zip_name`, when given, is set
  // to whether the name was that of a ZIP file at all.
  bool GetDiz(std::string& path, bool* zip_name = nullptr);

  static constexpr const char* CommandFile = "GETDIZ.BAT";
  static constexpr const char* DizFile = "FILE_ID.DIZ";

 private:
  const RunSettings& settings_;
  RunState& state_;
  FileSystem& files_;
  CommandRunner& commands_;
  StartReader& reader_;
};

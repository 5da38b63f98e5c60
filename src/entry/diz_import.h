#pragma once

#include <string>

#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "run/run_settings.h"
#include "run/run_state.h"
#include "start/start_reader.h"

// Takes the description of a ZIP file entry from the FILE_ID.DIZ inside the archive: the
// user's GETDIZ.BAT is run with the archive's path and is to leave FILE_ID.DIZ in the current
// folder; its text is word-wrapped into the entry line from column 34 and into further lines
// from column 3, and handed on as a folded StartLine.
class DizImport {
 public:
  DizImport(const RunSettings& settings, RunState& state, FileSystem& files,
            CommandRunner& commands, StartReader& reader);

  void ImportDiz();
  // Runs GETDIZ.BAT when `path` names an existing ZIP file; `path` becomes the upper-case
  // name with ".ZIP". Returns whether the command was run.
  bool GetDiz(std::string& path);

  static constexpr const char* CommandFile = "GETDIZ.BAT";
  static constexpr const char* DizFile = "FILE_ID.DIZ";

 private:
  const RunSettings& settings_;
  RunState& state_;
  FileSystem& files_;
  CommandRunner& commands_;
  StartReader& reader_;
};

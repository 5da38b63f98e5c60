#pragma once

// Folder entry/: everything that happens to one start entry on its way out: name check,
// category, conversion, added fields, extended lines, the DIZ import. Builds on start/.

#include "console/console.h"
#include "core/ekd_layout.h"
#include "core/run_settings.h"
#include "core/run_state.h"
#include "merge/dir_writer.h"
#include "start/start_reader.h"

class DizImport;

// Turns the current start entry into lines of the new directory: the name check, the
// description from FILE_ID.DIZ, unfolding and folding of extended lines, the category code,
// the conversion or copy into the EKD layout, the verdict, the added date, description and
// category code, the category replacement, and the entry line with its extended lines.
class EntryAssembler {
 public:
  EntryAssembler(const RunSettings& settings, RunState& state, Console& console, DirWriter& writer,
                 StartReader& reader, DizImport& diz);

  void EmitStartEntry();

 private:
  void FinishStartLine();
  void WriteStartExt();
  void Exclude(long long& count, EntryFault fault);

  const RunSettings& settings_;
  RunState& state_;
  Console& console_;
  DirWriter& writer_;
  StartReader& reader_;
  DizImport& diz_;
  CategoryCode category_;
  std::string entry_line_;  // the entry's record, set aside while extended lines are written
};

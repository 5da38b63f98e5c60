#pragma once

// Folder entry/: what one start entry becomes on its way out: name check, DIZ text,
// extended lines, category, conversion, added fields. Builds on start/; nothing here writes.

#include <optional>
#include <string>
#include <vector>

#include "core/ekd_layout.h"
#include "core/run_layout.h"
#include "core/run_settings.h"
#include "core/run_watcher.h"
#include "entry/diz_import.h"
#include "start/start_item.h"

// A start entry assembled: the records to write, or why it is left out.
struct AssembledEntry {
  EntryFault Fault = EntryFault::None;  // None: the entry is written
  std::optional<DizOutcome> Diz;        // what the DIZ import gave, when it was tried
  std::string Line;                     // the entry's record, LineLen characters
  std::string Folded;                   // extended texts folded behind it, each after FoldMark
  // The extended lines' records in the order they are written: before the entry line in date
  // order, after it in name order (ExtBefore).
  std::vector<std::string> Ext;
  bool ExtBefore = false;
  bool CategoryReplaced = false;  // the category code was replaced by the /REPLACECAT= list
};

// Turns a start entry into records of the new directory: the name check, the description
// from FILE_ID.DIZ, unfolding and folding of extended lines, the category code, the conversion
// or copy into the EKD layout, the verdict, the added date, description and category code, and
// the category replacement.
class EntryAssembler {
 public:
  // `diz` is used only with /STARTUSEDIZ.
  EntryAssembler(const RunSettings& settings, DizImport& diz) : settings_(settings), diz_(diz) {}
  // The settings the entries are assembled by from here on (a scan's own columns, say).

  // Assembles `item`, whose line and extended lines are used up; the result holds until the
  // next call.
  const AssembledEntry& AssembleStartEntry(StartItem& item, const RunLayout& layout);

 private:
  void FinishStartLine(const RunLayout& layout);
  void AddExtRecords(ExtLines& ext, const RunLayout& layout);

  const RunSettings& settings_;
  DizImport& diz_;
  AssembledEntry entry_;
  CategoryCode category_;
};

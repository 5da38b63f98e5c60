#include "entry/entry_assembly.h"

#include "core/text_fields.h"
#include "entry/extended_lines.h"
#include "start/entry_fault.h"
#include "start/field_conversion.h"

const AssembledEntry& EntryAssembler::AssembleStartEntry(StartItem& item,
                                                         const RunLayout& layout) {
  const RunSettings& s = settings_;
  AssembledEntry& entry = entry_;
  entry.Fault = EntryFault::None;
  entry.Diz.reset();
  entry.Folded.clear();
  entry.Ext.clear();
  entry.ExtBefore = layout.ByDate;
  entry.CategoryReplaced = false;
  std::string& line = item.Line;
  ExtLines& ext = item.Ext;
  const std::size_t line_len = static_cast<std::size_t>(layout.LineLen);

  entry.Fault = NameFieldFault(FieldAt(line, layout.StartNameAt, Ekd::NameLength));
  if (entry.Fault != EntryFault::None) return entry;

  bool valid = true;
  bool desc_from_diz = false;
  if (s.StartUseDiz) {
    std::string record(line_len, ' ');
    ConvertOrCopy(line, layout.ConvertStart, s, record, valid);
    // A scanned file is found by its path; a listed name in its sub-folder or here.
    DizResult diz =
        item.Path.empty()
            ? diz_.ImportDiz(FieldAt(line, layout.StartNameAt, Ekd::NameLength), item.SubDir,
                             std::move(record), layout.LineLen)
            : diz_.ImportScannedDiz(item.Path, std::move(record), layout.LineLen);
    entry.Diz = diz.Outcome;
    if (diz.Outcome == DizOutcome::Taken) {
      // The record made for the text is the entry's line from here on; further lines of text
      // take the place of the entry's own extended lines.
      desc_from_diz = true;
      line = std::move(diz.Lines.First);
      if (!diz.Lines.Further.empty()) {
        ext.Clear();
        const int count = static_cast<int>(diz.Lines.Further.size());
        for (int k = 0; k < count; ++k) {
          // With extended lines before the name the list holds the farthest text first.
          ext.Append(diz.Lines.Further[static_cast<std::size_t>(
              layout.ExtendedBeforeName ? count - 1 - k : k)]);
        }
      }
    }
  }
  // A start line may carry its extended lines folded behind it. The archive's name was taken
  // from the line as read, and a description from the archive takes the place of the line.
  if (!desc_from_diz) UnfoldExtLines(line, ext, layout.ExtendedBeforeName);
  if (!ext.Empty() && s.CombineExtended) {
    FoldExtLines(ext, entry.Folded, layout.ExtendedBeforeName);
  }

  if (layout.StartIsEkd) {
    category_.TakeFrom(line);
  } else {
    category_.Set(UnclassifiedCode);
  }

  // A line built from FILE_ID.DIZ was converted or copied already, and judged then.
  entry.Line.assign(line_len, ' ');
  if (desc_from_diz) {
    ConvertOrCopy(line, false, s, entry.Line, valid);
  } else {
    ConvertOrCopy(line, layout.ConvertStart, s, entry.Line, valid);
  }
  if (!valid) {
    entry.Fault = EntryFault::Invalid;
    entry.Folded.clear();
    return entry;
  }
  if (!ext.Empty()) AddExtRecords(ext, layout);
  WriteField(entry.Line, layout.CatPos, category_.Text());
  if (layout.AddDateOn) {
    WriteField(entry.Line, Ekd::DateColumn,
               std::string_view(s.AddDate).substr(0, Ekd::DateLength));
  }
  if (layout.AddDescOn && !desc_from_diz) {
    // The added description replaces the earlier one rather than leaving its tail behind.
    BlankDescription(entry.Line);
    WriteField(entry.Line, Ekd::DescColumn, s.AddDesc);
  }
  FinishStartLine(layout);
  return entry;
}

void EntryAssembler::FinishStartLine(const RunLayout& layout) {
  std::string& out = entry_.Line;
  if (layout.AddCatOn) {
    WriteField(out, layout.CatPos,
               std::string_view(settings_.AddCat).substr(0, Ekd::CategoryLength));
    return;
  }
  // The code framed by commas, as the cells of the list hold it.
  const char* code = out.data() + out.size() - Ekd::CategoryLength;
  const char cell[] = {',', code[0], code[1], code[2], ','};
  std::size_t found = settings_.OldCatList.find(std::string_view(cell, sizeof cell));
  if (found != std::string::npos) {
    WriteField(out, layout.CatPos,
               std::string_view(settings_.NewCatList).substr(found + 1, Ekd::CategoryLength));
    entry_.CategoryReplaced = true;
  }
}

void EntryAssembler::AddExtRecords(ExtLines& ext, const RunLayout& layout) {
  const std::size_t line_len = static_cast<std::size_t>(layout.LineLen);
  const ExtWriteOrder order =
      MakeExtWriteOrder(layout.ByDate, layout.ExtendedBeforeName, ext.Count());
  for (int k = order.First;; k += order.Step) {
    std::string& text = ext[k];
    if (layout.StartIsEkd) {
      std::size_t blank = std::min(text.size(), Ekd::CategoryLength);
      text.replace(text.size() - blank, blank, blank, ' ');
    }
    std::string& record = entry_.Ext.emplace_back();
    AssignFitted(record, text, line_len);
    WriteField(record, layout.CatPos, NonEntryMark);
    if (k == order.Last) break;
  }
  ext.Clear();
}

#include "entry/entry_assembly.h"

#include "console/signed_text.h"
#include "core/text_fields.h"
#include "entry/diz_import.h"
#include "entry/extended_lines.h"
#include "start/entry_fault.h"
#include "start/field_conversion.h"

EntryAssembler::EntryAssembler(const RunSettings& settings, RunState& state, Console& console,
                               DirWriter& writer, StartReader& reader, DizImport& diz)
    : settings_(settings),
      state_(state),
      console_(console),
      writer_(writer),
      reader_(reader),
      diz_(diz) {}

void EntryAssembler::Exclude(long long& count, EntryFault fault) {
  reader_.StartExt.Clear();
  state_.FoldedText.clear();
  ++count;
  if (state_.Watcher) state_.Watcher->StartLeftOut(fault);
}

void EntryAssembler::EmitStartEntry() {
  std::string& line = reader_.StartLine;
  ExtLines& ext = reader_.StartExt;
  std::string& out = state_.OutLine;

  RunWatcher* watcher = state_.Watcher;
  if (watcher) watcher->StartEntry(reader_.StartLineNumber, line, reader_.StartKey);
  const EntryFault name_fault =
      NameFieldFault(FieldAt(line, settings_.StartNameAt, Ekd::NameLength));
  if (name_fault != EntryFault::None) {
    Exclude(state_.BadNameCount, name_fault);
    return;
  }
  state_.DescFromDiz = false;
  if (settings_.StartUseDiz) {
    const DizOutcome diz = diz_.ImportDiz();
    if (watcher) watcher->DizImported(diz);
  }
  UnfoldExtLines(line, ext, settings_.ExtendedBeforeName);
  if (!ext.Empty() && settings_.CombineExtended) {
    FoldExtLines(ext, state_.FoldedText, settings_.ExtendedBeforeName);
  }

  if (settings_.StartIsEkd) {
    category_.TakeFrom(line);
  } else {
    category_.Set(UnclassifiedCode);
  }

  // A line built from FILE_ID.DIZ was converted or copied already; it is copied as it is.
  ConvertOrCopy(line, settings_.ConvertFields && !state_.DescFromDiz, settings_, out,
                state_.EntryValid);

  if (!state_.EntryValid) {
    Exclude(state_.BadSizeCount, EntryFault::Invalid);
    return;
  }
  if (settings_.TargetSortedByDate && !ext.Empty()) {
    entry_line_.swap(out);
    WriteStartExt();
    out.swap(entry_line_);
  }
  WriteField(out, state_.CatPos, category_.Text());
  FinishStartLine();
  if (watcher) watcher->StartWritten(out);
  if (!settings_.TargetSortedByDate && !ext.Empty()) WriteStartExt();
  state_.FoldedText.clear();
}

void EntryAssembler::FinishStartLine() {
  std::string& out = state_.OutLine;
  if (state_.AddDateOn) {
    WriteField(out, Ekd::DateColumn,
               std::string_view(settings_.AddDate).substr(0, Ekd::DateLength));
  }
  if (state_.AddDescOn && !state_.DescFromDiz) {
    BlankDescription(out);
    WriteField(out, Ekd::DescColumn, settings_.AddDesc);
  }
  if (state_.AddCatOn) {
    WriteField(out, state_.CatPos,
               std::string_view(settings_.AddCat).substr(0, Ekd::CategoryLength));
  } else {
    // The code framed by commas, as the cells of the list hold it.
    const char* code = out.data() + out.size() - Ekd::CategoryLength;
    const char cell[] = {',', code[0], code[1], code[2], ','};
    std::size_t found = settings_.OldCatList.find(std::string_view(cell, sizeof cell));
    if (found != std::string::npos) {
      WriteField(out, state_.CatPos,
                 std::string_view(settings_.NewCatList).substr(found + 1, Ekd::CategoryLength));
      ++state_.CatReplaceCount;
      console_.Show(state_.ReplaceCountPos, SignedText(state_.CatReplaceCount).View());
    }
  }
  writer_.WriteDirLine();
}

void EntryAssembler::WriteStartExt() {
  ExtLines& ext = reader_.StartExt;
  std::string& out = state_.OutLine;
  const std::size_t line_len = static_cast<std::size_t>(state_.LineLen);
  ExtWriteOrder order =
      MakeExtWriteOrder(settings_.TargetSortedByDate, settings_.ExtendedBeforeName, ext.Count());
  for (int k = order.First;; k += order.Step) {
    std::string& text = ext[k];
    if (settings_.StartIsEkd) {
      std::size_t blank = std::min(text.size(), Ekd::CategoryLength);
      text.replace(text.size() - blank, blank, blank, ' ');
    }
    AssignFitted(out, text, line_len);
    WriteField(out, state_.CatPos, NonEntryMark);
    writer_.WriteDirLine();
    if (k == order.Last) break;
  }
  ext.Clear();
}

#include "merge/target_reader.h"

#include "core/text_fields.h"
#include "platform/file_failure.h"

TargetReader::TargetReader(RunSettings& settings, RunState& state, Console& console,
                           FileSystem& files, DirWriter& writer)
    : settings_(settings), state_(state), console_(console), files_(files), writer_(writer) {}

FileStamp TargetReader::Open() {
  std::unique_ptr<ReadableFile> file;
  if (int error = files_.OpenForReading(settings_.MergeTo, &file)) {
    throw FileFailure{error, "Unable to open MergeTo file ", settings_.MergeTo};
  }
  const FileStamp stamp = file->Stamp();
  file_ = std::make_unique<LineReader>(std::move(file), "Unable to read MergeTo file ",
                                       settings_.MergeTo);
  return stamp;
}

void TargetReader::OpenTarget() {
  TargetFirstLine.clear();
  TargetHeader.clear();
  TargetPendingLine.clear();
  TargetExt.Clear();
  exhausted_ = true;
  TargetKey = state_.HighKey;
  TargetStamp = {};
  if (settings_.MergeTo.empty()) return;
  Close();
  TargetStamp = Open();
  if (!file_->AtEnd()) {
    file_->ReadLine(TargetFirstLine);
    if (TargetFirstLine.starts_with(Ekd::HeaderMark)) TargetHeader = TargetFirstLine;
    exhausted_ = false;
    TargetKey = state_.LowKey;
  }
  settings_.TargetSortedByDate = TargetHeader.find(Ekd::NameOrderMark) == std::string::npos;
  // Read from the top again, so that a header line is copied like any comment line.
  Close();
  Open();
}

void TargetReader::NextTargetEntry() {
  for (;;) {
    if (!TargetPendingLine.empty()) {
      TargetEntryLine.swap(TargetPendingLine);
      TargetPendingLine.clear();
      TargetLine = TargetEntryLine;
      TargetLineNumber = pending_line_number_;
    } else if (ReadLine(TargetLine)) {
      TargetLineNumber = file_->LinesRead();
    } else {
      TargetLine = {};
      TargetKey = state_.HighKey;
      exhausted_ = true;
      Close();
      return;
    }
    switch (KindOf(TargetLine)) {
      case LineKind::Extended:
        TargetExt.Append(TargetLine);
        continue;
      case LineKind::Comment:
        EmitTargetEntry();
        continue;
      case LineKind::Empty:
        continue;
      case LineKind::Entry:
        break;
    }
    if (!settings_.TargetSortedByDate) {
      // The extended lines after the entry belong to it: the entry line is kept while they
      // are read, up to the next other line, which waits in TargetPendingLine.
      if (TargetLine.data() != TargetEntryLine.data()) {
        TargetEntryLine.assign(TargetLine);
        TargetLine = TargetEntryLine;
      }
      std::string_view line;
      if (ReadLine(line)) {
        while (KindOf(line) == LineKind::Extended) {
          TargetExt.Append(line);
          if (!ReadLine(line)) break;
        }
        TargetPendingLine.assign(line);
        pending_line_number_ = file_->LinesRead();
      }
    }
    if (settings_.TargetSortedByDate) {
      TargetDateKey(TargetLine, TargetKey);
    } else {
      TargetNameKey(TargetLine, TargetKey);
    }
    TargetKey.FitTo(static_cast<std::size_t>(state_.KeyLen));
    console_.Show(state_.TargetKeyPos, TargetKey.View());
    return;
  }
}

void TargetReader::WriteTargetLine(std::string_view line) {
  if (line.size() == static_cast<std::size_t>(state_.LineLen)) {
    // The category code is in its place already: the line goes out as it is.
    writer_.WriteRecord(line);
    return;
  }
  fitted_.assign(line);
  category_.TakeFrom(fitted_);
  std::string& out = state_.OutLine;
  AssignFitted(out, fitted_, static_cast<std::size_t>(state_.LineLen));
  WriteField(out, state_.CatPos, category_.Text());
  writer_.WriteDirLine();
}

void TargetReader::EmitTargetEntry() {
  // Heard as it is written, after the start entries that the merge puts before it.
  if (state_.Watcher && KindOf(TargetLine) == LineKind::Entry) {
    state_.Watcher->TargetEntry(TargetLineNumber, TargetLine, TargetKey);
  }
  if (settings_.TargetSortedByDate) EmitTargetExt();
  WriteTargetLine(TargetLine);
  if (!settings_.TargetSortedByDate) EmitTargetExt();
}

void TargetReader::EmitWhileBefore(const MergeKey* limit, bool ties_too, int century) {
  // The merge's loop over the target, which holds nearly every entry, with direct calls.
  while (!exhausted_ && ComesBefore(TargetKey, limit, ties_too, century)) {
    EmitTargetEntry();
    NextTargetEntry();
  }
}

void TargetReader::EmitTargetExt() {
  for (int k = 1; k <= TargetExt.Count(); ++k) WriteTargetLine(TargetExt[k]);
  TargetExt.Clear();
}

void TargetReader::Close() {
  if (file_) file_->Close();
  file_.reset();
}

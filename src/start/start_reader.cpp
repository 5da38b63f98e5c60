#include "start/start_reader.h"

#include "core/text_fields.h"
#include "start/field_conversion.h"

namespace {
constexpr std::string_view DirectoryOf = "Directory of ";
}

StartReader::StartReader(const RunSettings& settings, RunState& state, Console& console,
                         DirWriter& writer)
    : settings_(settings), state_(state), console_(console), writer_(writer) {}

void StartReader::Begin(std::unique_ptr<LineReader> file) {
  file_ = std::move(file);
  exhausted_ = false;
  StartKey = state_.LowKey;
}

void StartReader::Close() {
  if (file_) file_->Close();
}

void StartReader::NextStartEntry() {
  for (;;) {
    if (StartPendingLine.empty() && file_->AtEnd()) {
      StartKey = state_.HighKey;
      exhausted_ = true;
      // Extended lines with no entry below them go no further than their own file.
      StartExt.Clear();
      Close();
      return;
    }
    if (!StartPendingLine.empty()) {
      StartLine.swap(StartPendingLine);
      StartPendingLine.clear();
      StartLineNumber = pending_line_number_;
    } else {
      file_->ReadLine(StartLine);
      StartLineNumber = file_->LinesRead();
    }
    NoteSubDir();
    LineKind kind = KindOf(StartLine);
    if (kind == LineKind::Extended && settings_.NoExtended) kind = LineKind::Entry;
    switch (kind) {
      case LineKind::Extended:
        StartExt.Append(StartLine);
        continue;
      case LineKind::Comment:
        if (settings_.DropComments) {
          if (state_.Watcher) state_.Watcher->StartCommentDropped();
          continue;
        }
        AssignFitted(state_.OutLine, StartLine, static_cast<std::size_t>(state_.LineLen));
        writer_.WriteDirLine();
        continue;
      case LineKind::Empty:
        continue;
      case LineKind::Entry:
        break;
    }
    if (!settings_.NoExtended && !settings_.ExtendedBeforeName && !file_->AtEnd()) {
      GatherExtAfterEntry();
    }
    BuildKey();
    console_.Show(state_.StartKeyPos, StartKey.View());
    return;
  }
}

void StartReader::NoteSubDir() {
  std::size_t found = StartLine.find(DirectoryOf);
  if (found == std::string::npos) return;
  SubDir.assign(StartLine, found + DirectoryOf.size() - 1);
  TrimBlanks(SubDir);
  std::size_t blank = SubDir.find(' ');
  if (blank != std::string::npos) SubDir.resize(blank);
  if (SubDir.empty() || SubDir.back() != '\\') SubDir += '\\';
}

void StartReader::GatherExtAfterEntry() {
  // The lines that begin with a blank right behind an entry line are its extended lines; the
  // first other line is kept as the look-ahead line for the next call.
  StartLine.swap(StartPendingLine);
  file_->ReadLine(StartLine);
  while (KindOf(StartLine) == LineKind::Extended) {
    StartExt.Append(StartLine);
    if (!file_->ReadLine(StartLine)) break;
  }
  StartLine.swap(StartPendingLine);
  pending_line_number_ = file_->LinesRead();
}

void StartReader::BuildKey() {
  std::size_t key_length = static_cast<std::size_t>(state_.KeyLen);
  if (settings_.TargetSortedByDate) {
    StartDateKey(StartLine, settings_, state_.AddDateOn, StartKey);
    StartKey.FitTo(key_length);
    StartKey.BlanksToZeros();
  } else {
    StartKey.Assign(FieldAt(StartLine, settings_.StartNameAt, Ekd::NameLength));
    StartKey.FitTo(key_length);
  }
}

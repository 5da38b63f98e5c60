#include "start/start_reader.h"

#include "core/text_fields.h"
#include "start/field_conversion.h"

namespace {
constexpr std::string_view DirectoryOf = "Directory of ";
}

void BuildStartKey(std::string_view line, const StartKeyRule& rule, MergeKey& key) {
  const std::size_t key_length = static_cast<std::size_t>(rule.KeyLen);
  if (rule.ByDate) {
    StartDateKey(line, rule.DateAt, rule.ConvertDate, rule.AddDate, key);
    key.FitTo(key_length);
    key.BlanksToZeros();
  } else {
    key.Assign(FieldAt(line, rule.NameAt, Ekd::NameLength));
    key.FitTo(key_length);
  }
}

StartReader::StartReader(std::unique_ptr<LineReader> file, bool NoExtended,
                         bool ExtendedBeforeName, StartKeyRule key_rule)
    : file_(std::move(file)),
      no_extended_(NoExtended),
      extended_before_name_(ExtendedBeforeName),
      key_rule_(std::move(key_rule)) {}

void StartReader::Close() {
  if (file_) file_->Close();
}

bool StartReader::NextStartEntry(StartItem& item) {
  // The extended lines met from here on stand before the next entry line: they are gathered in
  // the item straight away (a comment handed back on the way keeps them there).
  if (item.kind == StartItem::Kind::Entry) item.Ext.Clear();
  for (;;) {
    if (pending_line_.empty() && file_->AtEnd()) {
      // Extended lines with no entry line below them go no further than their own file.
      item.Ext.Clear();
      Close();
      return false;
    }
    if (!pending_line_.empty()) {
      item.Line.swap(pending_line_);
      pending_line_.clear();
      item.LineNumber = pending_line_number_;
    } else {
      file_->ReadLine(item.Line);
      item.LineNumber = file_->LinesRead();
    }
    NoteSubDir(item.Line);
    LineKind kind = KindOf(item.Line);
    if (kind == LineKind::Extended && no_extended_) kind = LineKind::Entry;
    switch (kind) {
      case LineKind::Extended:
        item.Ext.Append(item.Line);
        continue;
      case LineKind::Comment:
        item.kind = StartItem::Kind::Comment;
        return true;
      case LineKind::Empty:
        continue;
      case LineKind::Entry:
        break;
    }
    item.kind = StartItem::Kind::Entry;
    item.SubDir = sub_dir_;
    if (!no_extended_ && !extended_before_name_ && !file_->AtEnd()) GatherExtAfterEntry(item);
    BuildStartKey(item.Line, key_rule_, item.Key);
    return true;
  }
}

void StartReader::NoteSubDir(const std::string& line) {
  std::size_t found = line.find(DirectoryOf);
  if (found == std::string::npos) return;
  sub_dir_.assign(line, found + DirectoryOf.size() - 1);
  TrimBlanks(sub_dir_);
  std::size_t blank = sub_dir_.find(' ');
  if (blank != std::string::npos) sub_dir_.resize(blank);
  if (sub_dir_.empty() || sub_dir_.back() != '\\') sub_dir_ += '\\';
}

void StartReader::GatherExtAfterEntry(StartItem& item) {
  // The lines that begin with a blank right behind an entry line are its extended lines; the
  // first other line is kept as the look-ahead line for the next call.
  std::string& line = pending_line_;
  file_->ReadLine(line);
  while (KindOf(line) == LineKind::Extended) {
    item.Ext.Append(line);
    if (!file_->ReadLine(line)) break;
  }
  pending_line_number_ = file_->LinesRead();
}

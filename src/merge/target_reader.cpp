#include "merge/target_reader.h"

#include "platform/file_failure.h"

FileStamp TargetReader::Open(FileSystem& files, const std::string& name) {
  std::unique_ptr<ReadableFile> file;
  if (int error = files.OpenForReading(name, &file)) {
    throw FileFailure{error, "Unable to open MergeTo file ", name};
  }
  const FileStamp stamp = file->Stamp();
  file_ = std::make_unique<LineReader>(std::move(file), "Unable to read MergeTo file ", name);
  return stamp;
}

TargetHead TargetReader::OpenTarget(FileSystem& files, const std::string& name) {
  TargetHead head;
  pending_line_.clear();
  Close();
  if (name.empty()) return head;
  head.Opened = true;
  head.Stamp = Open(files, name);
  if (!file_->AtEnd()) {
    file_->ReadLine(head.FirstLine);
    if (head.FirstLine.starts_with(Ekd::HeaderMark)) head.Header = head.FirstLine;
  }
  head.ByDate = head.Header.find(Ekd::NameOrderMark) == std::string::npos;
  // Read from the top again, so that a header line is copied like any comment line.
  Close();
  Open(files, name);
  return head;
}

void TargetReader::Begin(bool by_date, int key_len) {
  by_date_ = by_date;
  key_len_ = static_cast<std::size_t>(key_len);
}

bool TargetReader::NextTargetEntry(TargetItem& item) {
  // The extended lines met from here on go with the item handed back next: they are gathered
  // in it straight away.
  item.Ext.Clear();
  if (!file_) return false;
  for (;;) {
    if (!pending_line_.empty()) {
      entry_line_.swap(pending_line_);
      pending_line_.clear();
      item.Line = entry_line_;
      item.LineNumber = pending_line_number_;
    } else if (ReadLine(item.Line)) {
      item.LineNumber = file_->LinesRead();
    } else {
      Close();
      if (item.Ext.Empty()) return false;
      // Extended lines that no entry line followed at the end: written after everything.
      item.kind = TargetItem::Kind::Trailing;
      item.Line = {};
      return true;
    }
    switch (KindOf(item.Line)) {
      case LineKind::Extended:
        item.Ext.Append(item.Line);
        continue;
      case LineKind::Comment:
        item.kind = TargetItem::Kind::Comment;
        return true;
      case LineKind::Empty:
        continue;
      case LineKind::Entry:
        break;
    }
    item.kind = TargetItem::Kind::Entry;
    if (!by_date_) {
      // The extended lines after the entry belong to it: the entry line is kept while they
      // are read, up to the next other line, which waits for the next call.
      if (item.Line.data() != entry_line_.data()) {
        entry_line_.assign(item.Line);
        item.Line = entry_line_;
      }
      std::string_view line;
      if (ReadLine(line)) {
        while (KindOf(line) == LineKind::Extended) {
          item.Ext.Append(line);
          if (!ReadLine(line)) break;
        }
        pending_line_.assign(line);
        pending_line_number_ = file_->LinesRead();
      }
    }
    if (by_date_) {
      TargetDateKey(item.Line, item.Key);
    } else {
      TargetNameKey(item.Line, item.Key);
    }
    item.Key.FitTo(key_len_);
    return true;
  }
}

void TargetReader::Close() {
  if (file_) file_->Close();
  file_.reset();
}

#pragma once

// Folder merge/: the target directory reader and the two-input merge of start and target
// entries by key. Builds on start/ and core/; nothing here writes.

#include <memory>
#include <string>
#include <string_view>

#include "core/ekd_layout.h"
#include "core/merge_key.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"

// What the target's first line says, read when the target is opened.
struct TargetHead {
  bool Opened = false;    // a target is named and was opened
  std::string FirstLine;  // empty for an empty target
  std::string Header;     // the first line when it is a header line ("\EKD..."), else empty
  bool ByDate = true;     // the header does not ask for name order
  FileStamp Stamp;        // the target file as the run opened it
};

// One item of the target: a comment line, an entry line, or (last) the extended lines that no
// entry line followed. `Ext` holds the extended lines that go with the item: for an entry its
// own (before it in date order, after it in name order); for a comment those gathered since the
// last entry, which are written next to it as they would be next to an entry.
struct TargetItem {
  enum class Kind { Comment, Entry, Trailing };
  Kind kind = Kind::Entry;
  // The line; it views the reader's buffer or a copy of the reader's, valid until the next read.
  std::string_view Line;
  ExtLines Ext;
  MergeKey Key;
  long long LineNumber = 0;
};

// Where a run's target items come from.
class TargetSource {
 public:
  virtual ~TargetSource() = default;
  virtual bool NextTargetEntry(TargetItem& item) = 0;
};

// Reads the target (MERGETO) directory entry by entry. Extended lines stand before their
// entry in date order and after it in name order.
class TargetReader : public TargetSource {
 public:
  // Opens `name` and reads its first line; the file is then read again from the top, so that a
  // header line comes back like any comment line. Throws FileFailure when it cannot be opened.
  TargetHead OpenTarget(FileSystem& files, const std::string& name);
  // The order and key length of the run, once it has decided them.
  void Begin(bool by_date, int key_len);
  // The next item; false at the end of the target (or without one).
  bool NextTargetEntry(TargetItem& item) override;
  void Close();

 private:
  FileStamp Open(FileSystem& files, const std::string& name);
  bool ReadLine(std::string_view& line) { return file_->NextLine(line); }

  std::unique_ptr<LineReader> file_;
  bool by_date_ = true;
  std::size_t key_len_ = 6;
  std::string entry_line_;    // an entry line kept while the lines after it are read
  std::string pending_line_;  // the line read after them, for the next call
  long long pending_line_number_ = 0;
};

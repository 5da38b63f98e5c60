#include "merge/dir_writer.h"

#include <string_view>

#include "merge/ekd_layout.h"

DirWriter::DirWriter(RunState& state, Console& console) : state_(state), console_(console) {}

void DirWriter::Begin(std::unique_ptr<LineWriter> file) { file_ = std::move(file); }

void DirWriter::WriteRecord(std::string_view record) {
  file_->WriteLine(record, state_.FoldedText);
  console_.ShowAt(state_.WrittenNamePos.Row, state_.WrittenNamePos.Column,
                  record.substr(0, Ekd::NameLength));
}

void DirWriter::Commit() {
  if (file_) file_->Commit();
  file_.reset();
}

void DirWriter::Discard() {
  if (file_) file_->Discard();
  file_.reset();
}

/*
 * Keeps the new directory's writer from Begin until Commit or Discard; each of these releases it,
 * so a repeated call does nothing.
 */
#include "merge/dir_writer.h"

DirWriter::DirWriter(RunState& state, Console& console) : state_(state), console_(console) {}

void DirWriter::Begin(std::unique_ptr<LineWriter> file) { file_ = std::move(file); }

void DirWriter::Commit() {
  if (file_) file_->Commit();
  file_.reset();
}

void DirWriter::Discard() {
  if (file_) file_->Discard();
  file_.reset();
}

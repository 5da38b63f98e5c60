/*
 * Ends the new directory's temporary file either way, and fits a line of another input to a
 * record.
 */
#include "outputs/new_directory.h"

#include "core/text_fields.h"

void NewDirectory::Commit() {
  // file_ is null if Begin was never called; the reset makes a second call do nothing.
  if (file_) file_->Commit();
  file_.reset();
}

void NewDirectory::Discard() {
  if (file_) file_->Discard();
  file_.reset();
}

std::string_view FitToRecordSlowly(std::string_view line, int LineLen, std::string& buffer) {
  buffer.assign(line);
  CategoryCode category;
  // The category code is taken out before FitTo, then written back at LineLen - 2, the last three
  // columns.
  category.TakeFrom(buffer);
  FitTo(buffer, static_cast<std::size_t>(LineLen));
  WriteField(buffer, LineLen - 2, category.Text());
  return buffer;
}

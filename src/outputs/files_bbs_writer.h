#pragma once

#include <string>

#include "outputs/entry_fields.h"
#include "outputs/run_output.h"
#include "platform/line_writer.h"

// Writes the new directory as FILES.BBS: each entry as its name and, from column 14, its
// description; each extended text under it as "|" in column 14, a blank and the text. Comment
// lines are kept ("*" or "\" first, which no file name begins with); the EKD header line is
// not, as no other program knows it.
class FilesBbsWriter : public RunOutput {
 public:
  explicit FilesBbsWriter(LineWriter& out) : out_(out) {}
  void Comment(std::string_view line) override;
  void Entry(const WrittenEntry& entry) override;
  void Finish() override {}

 private:
  LineWriter& out_;
  EntryFields fields_;
  std::string line_;
};

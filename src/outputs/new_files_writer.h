#pragma once

#include <string>
#include <vector>

#include "outputs/entry_fields.h"
#include "outputs/run_output.h"
#include "platform/clock.h"
#include "platform/line_writer.h"

// Writes the list of new files: the entries dated from `days` days before `today` up to
// today, newest first (entries of one day in directory order), as plain text: a heading, each
// entry line with its extended lines under it (category columns left off), and a closing line
// with the count and the total bytes. The new entries are held until Finish, as they must be
// sorted; the others cost nothing. Dates are read by the century window.
class NewFilesWriter : public RunOutput {
 public:
  NewFilesWriter(LineWriter& out, const Date& today, int days,
                 int century_pivot = DefaultCenturyPivot);
  void Entry(const WrittenEntry& entry) override;
  void Finish() override;

 private:
  struct NewEntry {
    long long Day;
    std::vector<std::string> Lines;  // the entry line, then its extended lines
  };

  LineWriter& out_;
  Date today_;
  int days_;
  int century_pivot_;
  long long today_number_;
  EntryFields fields_;
  std::vector<NewEntry> entries_;
  unsigned long long total_bytes_ = 0;
};

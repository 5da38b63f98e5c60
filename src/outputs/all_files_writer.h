#pragma once

#include <string>
#include <string_view>

#include "outputs/entry_fields.h"
#include "outputs/run_output.h"
#include "platform/line_writer.h"

// Writes one list of all files for several areas, one after another: per area a heading (its
// title underlined), its entry lines with their extended lines (category columns left off) and
// a line with the area's count of files and bytes; at the end a line with the totals of all
// areas. Areas are begun with BeginArea and ended with Finish; Close writes the totals.
class AllFilesWriter : public RunOutput {
 public:
  explicit AllFilesWriter(LineWriter& out) : out_(out) {}
  void BeginArea(std::string_view title);
  void Entry(const WrittenEntry& entry) override;
  void Finish() override;  // ends the area
  void Close();            // after the last area

 private:
  LineWriter& out_;
  EntryFields fields_;
  bool in_area_ = false;
  unsigned long long area_files_ = 0;
  unsigned long long area_bytes_ = 0;
  unsigned long long areas_ = 0;
  unsigned long long total_files_ = 0;
  unsigned long long total_bytes_ = 0;
};

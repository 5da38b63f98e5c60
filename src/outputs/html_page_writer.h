#pragma once

#include <string>
#include <string_view>

#include "outputs/entry_fields.h"
#include "outputs/run_output.h"
#include "platform/line_writer.h"

// Writes the new directory as one static HTML page that needs no server and no other file: a
// table of name, size, date, description (extended texts included, each on a line of its own) and
// category; a filter box that hides the rows not holding what is typed; a click on a heading sorts
// by that column (again: the other way). Narrow screens get the table in a scrolling box with the
// description wrapped. Texts are code page 437, every byte written as the character it shows.
// The page is streamed: its head when the writer is made, a row per entry, its end at Finish.
class HtmlPageWriter : public RunOutput {
 public:
  HtmlPageWriter(LineWriter& out, std::string_view title, int century_pivot = DefaultCenturyPivot);
  void Entry(const WrittenEntry& entry) override;
  void Finish() override;

 private:
  LineWriter& out_;
  int century_pivot_;
  EntryFields fields_;
  std::string row_;
};

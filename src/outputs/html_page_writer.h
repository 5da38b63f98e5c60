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
// A page of all areas has a further column, the area of each row: its areas are begun with
// BeginArea and ended with Finish, and Close ends the page after the last.
class HtmlPageWriter : public RunOutput {
 public:
  enum class Areas { One, All };
  HtmlPageWriter(LineWriter& out, std::string_view title, Areas areas = Areas::One,
                 int century_pivot = DefaultCenturyPivot);
  void BeginArea(std::string_view title);
  void Entry(const WrittenEntry& entry) override;
  void Finish() override;  // ends the page of one area; nothing for a page of all areas
  void Close();            // ends the page (once)

 private:
  LineWriter& out_;
  Areas areas_;
  int century_pivot_;
  std::string area_;
  bool closed_ = false;
  EntryFields fields_;
};

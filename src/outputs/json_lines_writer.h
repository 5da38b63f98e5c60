#pragma once

#include <string>

#include "outputs/entry_fields.h"
#include "outputs/run_output.h"
#include "platform/line_writer.h"

// Writes the new directory as JSON Lines, one object per entry:
//   {"name":"A.ZIP","size":1234,"date":"1993-01-02","description":"Text\nMore","category":"UNC","line":7}
// The size is a number and the date YYYY-MM-DD by the century window (null when the entry's
// text is none); the description holds the extended texts too, one per line. Texts are shown
// as code page 437 characters in UTF-8.
class JsonLinesWriter : public RunOutput {
 public:
  explicit JsonLinesWriter(LineWriter& out, int century_pivot = DefaultCenturyPivot)
      : out_(out), century_pivot_(century_pivot) {}
  void Entry(const WrittenEntry& entry) override;
  void Finish() override {}

 private:
  LineWriter& out_;
  int century_pivot_;
  EntryFields fields_;
};

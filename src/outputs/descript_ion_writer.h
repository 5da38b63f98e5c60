#pragma once

#include "outputs/entry_fields.h"
#include "outputs/run_output.h"
#include "platform/line_writer.h"

// Writes the new directory as DESCRIPT.ION: one line per described entry, its name (an EKD
// name holds no blank, so it needs none of the format's quotes), a blank and its description
// with the extended texts joined by blanks. A byte 4 (which would start another program's data),
// carriage return and line feed are written as blanks. Entries without any description text get no
// line, as in such a listing no line means no description.
class DescriptIonWriter : public RunOutput {
 public:
  explicit DescriptIonWriter(LineWriter& out) : out_(out) {}
  void Entry(const WrittenEntry& entry) override;
  void Finish() override {}

 private:
  LineWriter& out_;
  EntryFields fields_;
};

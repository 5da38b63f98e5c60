#include "outputs/new_files_writer.h"

#include <algorithm>

NewFilesWriter::NewFilesWriter(LineWriter& out, const Date& today, int days, int century_pivot)
    : out_(out),
      today_(today),
      days_(days),
      century_pivot_(century_pivot),
      today_number_(DayNumber(today)) {}

void NewFilesWriter::Entry(const WrittenEntry& entry) {
  // The date decides first: the fields of an entry that is not new are not cut.
  Date date;
  if (!DateValue(EntryDate(entry.Line), century_pivot_, date)) return;
  const long long day = DayNumber(date);
  // A date after today (a wrong clock somewhere) is not new either: it would head the list
  // for years.
  if (day > today_number_ || day < today_number_ - days_) return;
  ReadEntryFields(entry, fields_);
  NewEntry& added = entries_.emplace_back();
  added.Day = day;
  added.Lines.assign(fields_.PlainLines.begin(), fields_.PlainLines.end());
  unsigned long long size = 0;
  if (SizeValue(fields_.Size, size)) total_bytes_ += size;
}

void NewFilesWriter::Finish() {
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const NewEntry& a, const NewEntry& b) { return a.Day > b.Day; });
  const Date from = DateOfDayNumber(today_number_ - std::max(days_, 0));
  out_.WriteLine("New files from " + IsoDate(from) + " to " + IsoDate(today_), {});
  out_.WriteLine({}, {});
  for (const NewEntry& entry : entries_) {
    for (const std::string& line : entry.Lines) out_.WriteLine(line, {});
  }
  if (!entries_.empty()) out_.WriteLine({}, {});
  const std::size_t count = entries_.size();
  out_.WriteLine(FilesAndBytes(count, total_bytes_), {});
  entries_.clear();
}

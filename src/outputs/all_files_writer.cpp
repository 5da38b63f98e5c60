/*
 * Writes a list of all files area by area, adding each area's file and byte counts to the run
 * totals when the area finishes.
 */
#include "outputs/all_files_writer.h"

#include <algorithm>

void AllFilesWriter::BeginArea(std::string_view title) {
  if (in_area_) Finish();
  in_area_ = true;
  area_files_ = 0;
  area_bytes_ = 0;
  ++areas_;
  out_.WriteLine(title, {});
  // The rule under the title as long as the title, but never empty.
  out_.WriteLine(std::string(std::max<std::size_t>(title.size(), 1), '='), {});
  out_.WriteLine({}, {});
}

void AllFilesWriter::Entry(const WrittenEntry& entry) {
  // An entry before any BeginArea opens an untitled area, so its counts still reach the totals.
  if (!in_area_) BeginArea("");
  ReadEntryFields(entry, fields_);
  for (std::string_view line : fields_.PlainLines) out_.WriteLine(line, {});
  ++area_files_;
  unsigned long long size = 0;
  // A size that SizeValue cannot read still counts the file but adds no bytes.
  if (SizeValue(fields_.Size, size)) area_bytes_ += size;
}

void AllFilesWriter::Finish() {
  if (!in_area_) return;
  in_area_ = false;
  // Only an area with entries gets a blank line before its total; the heading of an empty area
  // already ends in one.
  if (area_files_ > 0) out_.WriteLine({}, {});
  out_.WriteLine("Area total: " + FilesAndBytes(area_files_, area_bytes_), {});
  out_.WriteLine({}, {});
  total_files_ += area_files_;
  total_bytes_ += area_bytes_;
}

void AllFilesWriter::Close() {
  Finish();
  out_.WriteLine("Grand total: " + FilesAndBytes(total_files_, total_bytes_) + " in " +
                     GroupedDigits(areas_) + (areas_ == 1 ? " area" : " areas"),
                 {});
}

#pragma once

#include <string>
#include <string_view>

#include "core/ekd_layout.h"
#include "core/merge_key.h"
#include "core/run_settings.h"

// Converts one start directory entry line into an EKD entry line: the name, size, date and
// description are cut out of `start_line` at the settings' start columns, normalised and written
// into `OutLine` at the EKD columns (name 1-13, size ending in 21, date 24-31, description from
// 34). A field whose start column is 0 or less takes no part.
//
// `OutLine` must hold the record's blanks (at least 76 of them) on entry; only characters inside
// it are overwritten and its length never changes. `EntryValid` is only ever cleared: by an empty
// name, a name whose dot (or the blank standing for it) is in position 1 or past 9, and a size
// text holding anything but digits and commas or too long for the 21 size columns.
void ConvertStartLine(std::string_view start_line, const RunSettings& settings,
                      std::string& OutLine, bool& EntryValid);

// Builds the record of a start entry in `OutLine` (its length kept, first all blanks): the
// converted line when `convert` is set (EntryValid set to true before the conversion), else
// the start line copied from column 1 and cut at the record's end.
void ConvertOrCopy(std::string_view start_line, bool convert, const RunSettings& settings,
                   std::string& OutLine, bool& EntryValid);

// The date the conversion writes for the line whose date begins at `column`, as MM-DD-YY;
// false when the line does not reach 8 columns past it (or the column is 0 or less), and the
// date columns then stay as they are.
bool ConvertedDate(std::string_view line, int column, char (&date)[Ekd::DateLength]);

// The date-order key of a start entry, YYMMDD as far as the date text has it: of `add_date`
// when one is given; of the converted date when `convert` is set and the conversion converts
// the line's date, so that an entry stands where its written date says; else of the 8
// characters at `date_at` as they stand.
void StartDateKey(std::string_view start_line, int date_at, bool convert,
                  std::string_view add_date, MergeKey& key);

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/run_output.h"
#include "platform/byte_buffer.h"
#include "platform/clock.h"

// The fields of an entry of the new directory, as the exports show them: views into the
// entry's lines.
struct EntryFields {
  std::string_view Name;         // columns 1 on, up to the first blank
  std::string_view Size;         // what stands between the name and column 21, as written
  std::string_view Date;         // columns 24-31, as written
  std::string_view Description;  // columns 34 to LineLen-3, without outer blanks
  std::string_view Category;     // the last three columns, without outer blanks
  // The extended texts in reading order (folded texts first, then the extended lines), each
  // from column 3 to LineLen-3 without trailing blanks.
  std::vector<std::string_view> ExtTexts;
  // The record parts of the lines without the category columns, trailing blanks removed: the
  // entry line first, then one per extended text, for the plain-text lists.
  std::vector<std::string_view> PlainLines;
};

// Cuts `entry` into its fields. `fields` is reused from entry to entry.
void ReadEntryFields(const WrittenEntry& entry, EntryFields& fields);
// The Date field alone of an entry line, as ReadEntryFields cuts it: for a list that keeps only
// some entries by their date.
std::string_view EntryDate(std::string_view line);

// The value of a size text (digits, commas between them allowed); false when it is none.
bool SizeValue(std::string_view size, unsigned long long& value);

// The date of an MM-DD-YY text; years from `century_pivot` on (80: DOS dates begin in 1980)
// are 19YY, those below it 20YY. False when the text is no valid date.
constexpr int DefaultCenturyPivot = 80;
bool DateValue(std::string_view date, int century_pivot, Date& value);

// "YYYY-MM-DD".
std::string IsoDate(const Date& date);
// The most bytes the forms below write: "-9999--99--99" of a date out of range (printf's
// "%04d-%02d-%02d"), a sign and the 19 digits of a long long.
constexpr std::size_t IsoDateBound = 13;
constexpr std::size_t NumberBound = 20;
// The same written at `out`, which has room for the bound; each gives the place behind what it
// wrote. For lines built in place (LineWriter::LineRoom).
char* PutIsoDate(char* out, const Date& date);
char* PutNumber(char* out, unsigned long long value);
char* PutNumber(char* out, long long value);

// The bytes of the texts of `fields`, one more for each extended text: what an export writes of
// them, each text byte as at most N bytes and each extended text with a separator of at most N
// bytes, is at most N times this.
std::size_t FieldBytes(const EntryFields& fields);

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long DayNumber(const Date& date);
// The date of a day number.
Date DateOfDayNumber(long long day);

// A number with a comma between groups of three digits ("1,234,567").
std::string GroupedDigits(unsigned long long value);

// "N files, B bytes" (singular for one).
std::string FilesAndBytes(unsigned long long files, unsigned long long bytes);

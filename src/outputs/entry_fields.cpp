#include "outputs/entry_fields.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ekd_layout.h"
#include "core/text_fields.h"

namespace {

std::string_view TrailingTrimmed(std::string_view text) {
  std::size_t end = text.size();
  // Records are filled out with blanks, passed over here eight at a time.
  while (end >= 8 && std::memcmp(text.data() + end - 8, "        ", 8) == 0) end -= 8;
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

// The columns `from` (1-based) to `to` of `record`, as far as it reaches.
std::string_view Columns(std::string_view record, std::size_t from, std::size_t to) {
  if (from > record.size() || to < from) return {};
  return record.substr(from - 1, to - from + 1);
}

// The record without its category columns.
std::string_view WithoutCategory(std::string_view record) {
  return record.substr(0, record.size() - std::min(record.size(), Ekd::CategoryLength));
}

void AddExtended(std::string_view record, EntryFields& fields) {
  const std::string_view body = WithoutCategory(record);
  // The text begins in column 3; a line of another writer may begin it in column 2.
  const std::size_t from = body.size() > 1 && body[1] != ' ' ? 2 : Ekd::ExtTextColumn;
  // The blanks that fill the record out are passed over once, for both views.
  const std::string_view plain = TrailingTrimmed(body);
  fields.ExtTexts.push_back(Columns(plain, from, plain.size()));
  fields.PlainLines.push_back(plain);
}

// The date field of the record part of an entry line without its category columns.
std::string_view DateField(std::string_view body) {
  return WithoutOuterBlanks(Columns(body, Ekd::DateColumn, Ekd::DateColumn + Ekd::DateLength - 1));
}

// The two decimal digits of `value` (0 to 99).
char* PutTwoDigits(char* out, int value) {
  static constexpr char Digits[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::memcpy(out, Digits + 2 * value, 2);
  return out + 2;
}

}  // namespace

std::string_view EntryDate(std::string_view line) {
  return DateField(WithoutCategory(line.substr(0, line.find(FoldMark))));
}

void ReadEntryFields(const WrittenEntry& entry, EntryFields& fields) {
  fields.ExtTexts.clear();
  fields.PlainLines.clear();
  std::string_view record = entry.Line;
  std::string_view folded;
  if (const std::size_t mark = record.find(FoldMark); mark != std::string_view::npos) {
    folded = record.substr(mark);
    record = record.substr(0, mark);
  }
  const std::string_view body = WithoutCategory(record);
  const std::string_view head = Columns(body, 1, Ekd::SizeEndColumn);
  fields.Name = head.substr(0, head.find(' '));
  fields.Size = WithoutOuterBlanks(head.substr(fields.Name.size()));
  fields.Date = DateField(body);
  const std::string_view plain = TrailingTrimmed(body);
  fields.Description = WithoutOuterBlanks(Columns(plain, Ekd::DescColumn, plain.size()));
  fields.Category = WithoutOuterBlanks(record.substr(body.size()));
  fields.PlainLines.push_back(plain);
  // Folded texts: each FoldMark followed by a record as long as the entry's.
  while (!folded.empty()) {
    folded.remove_prefix(FoldMark.size());
    const std::size_t next = folded.find(FoldMark);
    AddExtended(folded.substr(0, next), fields);
    folded = next == std::string_view::npos ? std::string_view() : folded.substr(next);
  }
  for (std::string_view line : entry.Ext) AddExtended(line, fields);
}

std::size_t FieldBytes(const EntryFields& fields) {
  std::size_t bytes = fields.Name.size() + fields.Size.size() + fields.Date.size() +
                      fields.Description.size() + fields.Category.size();
  for (std::string_view text : fields.ExtTexts) bytes += text.size() + 1;
  return bytes;
}

bool SizeValue(std::string_view size, unsigned long long& value) {
  constexpr unsigned long long Max = ~0ULL;
  bool digit_seen = false;
  unsigned long long result = 0;
  for (char c : size) {
    if (c == ',') continue;
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<unsigned long long>(c - '0');
    // result * 10 + digit > Max, without a division by a digit known only now.
    if (result > Max / 10 || (result == Max / 10 && digit > Max % 10)) return false;
    result = result * 10 + digit;
    digit_seen = true;
  }
  if (!digit_seen) return false;
  value = result;
  return true;
}

bool DateValue(std::string_view date, int century_pivot, Date& value) {
  if (date.size() != Ekd::DateLength) return false;
  int numbers[3];
  for (int i = 0; i < 3; ++i) {
    const char high = date[3 * i];
    const char low = date[3 * i + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') return false;
    numbers[i] = (high - '0') * 10 + (low - '0');
  }
  const int year = numbers[2] >= century_pivot ? 1900 + numbers[2] : 2000 + numbers[2];
  static constexpr int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (numbers[0] < 1 || numbers[0] > 12 || numbers[1] < 1) return false;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  const int days = numbers[0] == 2 && !leap ? 28 : month_days[numbers[0] - 1];
  if (numbers[1] > days) return false;
  value = {numbers[0], numbers[1], year};
  return true;
}

std::string IsoDate(const Date& date) {
  char text[IsoDateBound];
  return std::string(text, PutIsoDate(text, date));
}

char* PutIsoDate(char* out, const Date& date) {
  const int year = date.Year % 10000;
  const int month = date.Month % 100;
  const int day = date.Day % 100;
  if (year < 0 || month < 0 || day < 0) {
    // No date of a directory; printf writes the sign and its widths.
    char text[IsoDateBound + 1];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    std::memcpy(out, text, static_cast<std::size_t>(length));
    return out + length;
  }
  // Every exported entry comes here, so the digits are written without printf, two at a time.
  out = PutTwoDigits(PutTwoDigits(out, year / 100), year % 100);
  *out++ = '-';
  out = PutTwoDigits(out, month);
  *out++ = '-';
  return PutTwoDigits(out, day);
}

char* PutNumber(char* out, unsigned long long value) {
  return std::to_chars(out, out + NumberBound, value).ptr;
}

char* PutNumber(char* out, long long value) {
  return std::to_chars(out, out + NumberBound, value).ptr;
}

long long DayNumber(const Date& date) {
  // The days-from-civil algorithm: years counted from March, so the leap day comes last.
  const long long year = date.Year - (date.Month <= 2 ? 1 : 0);
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long year_of_era = year - era * 400;
  const long long month = date.Month > 2 ? date.Month - 3 : date.Month + 9;
  const long long day_of_year = (153 * month + 2) / 5 + date.Day - 1;
  const long long day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

Date DateOfDayNumber(long long day) {
  // The inverse of DayNumber (civil-from-days).
  day += 719468;
  const long long era = (day >= 0 ? day : day - 146096) / 146097;
  const long long day_of_era = day - era * 146097;
  const long long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long long day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long month = (5 * day_of_year + 2) / 153;
  const int day_of_month = static_cast<int>(day_of_year - (153 * month + 2) / 5 + 1);
  const int month_number = static_cast<int>(month < 10 ? month + 3 : month - 9);
  const long long year = year_of_era + era * 400 + (month_number <= 2 ? 1 : 0);
  return {month_number, day_of_month, static_cast<int>(year)};
}

std::string GroupedDigits(unsigned long long value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

std::string FilesAndBytes(unsigned long long files, unsigned long long bytes) {
  return GroupedDigits(files) + (files == 1 ? " file, " : " files, ") + GroupedDigits(bytes) +
         (bytes == 1 ? " byte" : " bytes");
}

/*
 * Turns option text into values: packing strips blanks and ends the line with a slash, a keyword's
 * value runs from behind the keyword to the next slash, and numbers are parsed, rounded and
 * clamped to int16_t.
 */
#include "run/option_line.h"

#include <charconv>
#include <cmath>

#include "core/text_fields.h"

void PackOptionLine(std::string& line) {
  RemoveBlanks(line);
  // The closing slash ends the last value just as every other value is ended.
  line += '/';
}

std::string OptionValue(std::string_view line, std::string_view keyword,
                        std::string_view previous) {
  std::size_t found = line.find(keyword);
  if (found == std::string_view::npos) return std::string(previous);
  // Only the first occurrence counts, and a value holds no slash: "/NEWDIR=A/NEWDIR=B/" gives "A".
  std::size_t start = found + keyword.size();
  std::size_t end = line.find('/', start);
  if (end == std::string_view::npos) end = line.size();
  std::string value(line.substr(start, end - start));
  TrimBlanks(value);
  return value;
}

std::string OptionValueAsWritten(std::string_view packed, std::string_view packed_raw,
                                 std::string_view keyword, std::string_view previous) {
  const std::size_t found = packed.find(keyword);
  // Offsets are shared between the two forms only when their lengths match; otherwise the
  // upper-cased value is returned.
  if (found == std::string_view::npos || packed_raw.size() != packed.size()) {
    return OptionValue(packed, keyword, previous);
  }
  // The keyword itself is matched in the upper-case copy; the raw copy supplies the value.
  std::string raw(packed.substr(0, found + keyword.size()));
  raw.append(packed_raw.substr(found + keyword.size()));
  return OptionValue(raw, keyword, previous);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int CenturyValue(std::string_view value) {
  if (value.size() != 2 || !IsDigit(value[0]) || !IsDigit(value[1])) return -1;
  return (value[0] - '0') * 10 + (value[1] - '0');
}

namespace {

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

}  // namespace

int16_t ReadOptionNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::size_t digits_begin = at;
  at = SkipDigits(text, at);
  std::size_t integer_end = at;
  if (at < text.size() && text[at] == '.') at = SkipDigits(text, at + 1);
  std::size_t mantissa_end = at;
  // No digits before or after the point, as in "", "-" or ".", reads as 0.
  if (mantissa_end - digits_begin == 0 ||
      (integer_end == digits_begin && mantissa_end == integer_end + 1)) {
    return 0;  // no digits at all
  }
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    std::size_t exponent_end = SkipDigits(text, exponent);
    // An E without digits stays out of the number: "3E" reads as 3.
    if (exponent_end > exponent) at = exponent_end;
  }
  // The sign was consumed above, so from_chars sees only the unsigned part; "1.5E1" gives 15.
  std::string_view number = text.substr(digits_begin, at - digits_begin);
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  // "1e999" becomes 1e300 and is clamped to 32767; "1e-999" becomes 0.
  if (error == std::errc::result_out_of_range) {
    // Either far too large or too small to matter; the exponent's sign tells which.
    value = Contains(number, "e-") || Contains(number, "E-") ? 0.0 : 1e300;
  }
  if (negative) value = -value;
  value = std::nearbyint(value);  // the default rounding mode sends halves to the even one
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int16_t>(value);
}

/*
 * Helpers over fixed-column EKD records: they move the category code out of a line, collect
 * extended lines, blank the description columns, and fill merge keys from a date text or a name.
 */
#include "core/ekd_layout.h"

#include <algorithm>
#include <initializer_list>

void CategoryCode::TakeFrom(std::string& line) {
  // A line shorter than the code length gives up all it holds: "AB" yields size 2 and is left as
  // two blanks.
  size_ = std::min(line.size(), Ekd::CategoryLength);
  std::size_t start = line.size() - size_;
  std::copy_n(line.data() + start, size_, text_.data());
  std::fill_n(line.data() + start, size_, ' ');
}

void CategoryCode::Set(std::string_view code) {
  size_ = std::min(code.size(), Ekd::CategoryLength);
  std::copy_n(code.data(), size_, text_.data());
}

bool ExtLines::Append(std::string_view text) {
  if (Full()) return false;
  texts_[count_++].assign(text);
  return true;
}

void BlankDescription(std::string& record) {
  const std::size_t from = Ekd::DescColumn - 1;
  // A record too short to reach past column 33 plus the code keeps its text as it is.
  if (record.size() < from + Ekd::CategoryLength) return;
  const std::size_t end = record.size() - Ekd::CategoryLength;
  if (end > from)
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(from),
              record.begin() + static_cast<std::ptrdiff_t>(end), ' ');
}

void DateTextKey(std::string_view date, MergeKey& key) {
  if (date.size() >= 8) {
    key.AssignDate(date.data());
    return;
  }
  // Year, month and day of MM-DD-YY, each as far as the text has it.
  char parts[Ekd::DateKeyLen];
  std::size_t length = 0;
  // The order 6, 0, 3 yields year, month and day. For example, "12-31-9" gives "9", then "12",
  // then "31", making "91231".
  for (std::size_t from : {6, 0, 3}) {
    for (std::size_t i = from; i < from + 2 && i < date.size(); ++i) parts[length++] = date[i];
  }
  key.Assign(std::string_view(parts, length));
}

void TargetNameKey(std::string_view line, MergeKey& key) {
  // A leading "=" is skipped, so a line of just "=" gives an empty key.
  std::size_t from = !line.empty() && line[0] == '=' ? 1 : 0;
  key.Assign(from < line.size() ? line.substr(from, Ekd::NameLength) : std::string_view());
}

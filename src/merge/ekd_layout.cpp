/*
 * Helpers for EKD records: a category code kept apart from its line, a bounded list of extended
 * texts, and sort keys. Date keys reorder the date text into year, month and day so that plain
 * comparison sorts by date. Name keys take the name field, skipping a leading '='.
 */
#include "merge/ekd_layout.h"

#include <algorithm>

void CategoryCode::TakeFrom(std::string& line) {
  size_ = std::min(line.size(), Ekd::CategoryLength);
  // Takes up to the last three characters of the line and blanks them in the line, so the code is
  // kept only here.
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

namespace {

void AppendPart(std::string& key, std::string_view text, std::size_t from, std::size_t count) {
  if (from < text.size()) key.append(text.substr(from, count));
}

}  // namespace

void DateTextKey(std::string_view date, std::string& key) {
  key.clear();
  // "12-01-93" gives the key "931201". A date text that is too short gives only the parts that are
  // present.
  AppendPart(key, date, 6, 2);
  AppendPart(key, date, 0, 2);
  AppendPart(key, date, 3, 2);
}

void TargetDateKey(std::string_view line, std::string& key) {
  DateTextKey(line.size() > 23 ? line.substr(23, 8) : std::string_view(), key);
}

void TargetNameKey(std::string_view line, std::string& key) {
  std::size_t from = !line.empty() && line[0] == '=' ? 1 : 0;
  key.clear();
  AppendPart(key, line, from, Ekd::NameLength);
}

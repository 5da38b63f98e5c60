#include "run/year_crossing.h"

namespace {

// A gap this wide between two years in a row is a century, not disorder.
constexpr int CenturyGap = 50;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void YearCrossing::Key(long long line_number, const MergeKey& key) {
  const std::string_view text = key.View();
  if (Found() || text.size() < 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return;
  const int year = (text[0] - '0') * 10 + (text[1] - '0');
  if (previous_ >= 0 && previous_ - year >= CenturyGap) {
    line_ = line_number;
    year_.assign(text.substr(0, 2));
    previous_year_ = {static_cast<char>('0' + previous_ / 10),
                      static_cast<char>('0' + previous_ % 10)};
    return;
  }
  previous_ = year;
}

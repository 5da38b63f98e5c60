/*
 * Keeps the first lines up to a limit and counts every line added.
 */
#include "run/listed_lines.h"

void ListedLines::Add(std::string line) {
  // Compared before the increment: with a limit of 2 the first two lines are kept, with 0 none.
  if (count_++ < limit_) kept_.push_back(std::move(line));
}

std::vector<std::string> ListedLines::Lines(const std::string& what) const {
  std::vector<std::string> lines = kept_;
  const long long more = count_ - static_cast<long long>(kept_.size());
  if (more > 0) lines.push_back(std::to_string(more) + " more " + what + " not listed");
  return lines;
}

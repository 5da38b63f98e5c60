#pragma once

#include <string>
#include <vector>

// Lines of one kind for a report: the first `limit` kept as given, the rest only counted, so
// the memory stays bounded however many there are.
class ListedLines {
 public:
  explicit ListedLines(int limit) : limit_(limit) {}

  void Add(std::string line);
  long long Count() const { return count_; }
  // The kept lines, then "<count> more <what> not listed" when some were only counted.
  std::vector<std::string> Lines(const std::string& what) const;

 private:
  int limit_;
  long long count_ = 0;
  std::vector<std::string> kept_;
};

#include "run/audit_listed_twice.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

char Fold(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : byte; }

// Byte order of the upper-case forms, without making them.
int CompareFolded(std::string_view left, std::string_view right) {
  const std::size_t common = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(Fold(left[i]));
    const auto b = static_cast<unsigned char>(Fold(right[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return left.size() < right.size() ? -1 : (left.size() == right.size() ? 0 : 1);
}

}  // namespace

ListedTwiceAudit::ListedTwiceAudit(std::vector<std::string> targets)
    : targets_(std::move(targets)) {}

void ListedTwiceAudit::Listed(std::size_t area, std::string_view name, long long line) {
  listings_.push_back({static_cast<std::uint32_t>(names_.size()),
                       static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(area),
                       line});
  names_.append(name);
}

std::vector<AuditFinding> ListedTwiceAudit::Find() const {
  std::vector<Listing> sorted = listings_;
  std::sort(sorted.begin(), sorted.end(), [this](const Listing& left, const Listing& right) {
    const int by_name = CompareFolded(NameOf(left), NameOf(right));
    if (by_name != 0) return by_name < 0;
    return std::tie(left.Area, left.Line) < std::tie(right.Area, right.Line);
  });
  std::vector<AuditFinding> findings;
  for (std::size_t begin = 0; begin < sorted.size();) {
    std::size_t end = begin + 1;
    while (end < sorted.size() && CompareFolded(NameOf(sorted[begin]), NameOf(sorted[end])) == 0) {
      ++end;
    }
    const Listing& first = sorted[begin];
    for (std::size_t at = begin + 1; at < end; ++at) {
      if (sorted[at].Area == first.Area) continue;
      AuditFinding finding;
      finding.Kind = AuditKind::ListedTwice;
      finding.Where = targets_[sorted[at].Area];
      finding.Line = sorted[at].Line;
      finding.Name = std::string(NameOf(sorted[at]));
      finding.Other = targets_[first.Area] + ":" + std::to_string(first.Line);
      findings.push_back(std::move(finding));
    }
    begin = end;
  }
  return findings;
}

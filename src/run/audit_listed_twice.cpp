/*
 * Stores each listing as an offset and length into one shared string of names. Find sorts a copy
 * of the records by folded name, area and line, then walks each run of equal names: the run's
 * first record is the reference, and each record from another area is reported against it.
 */
#include "run/audit_listed_twice.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/ascii_case.h"

namespace {

// Byte order of the upper-case forms, without making them.
int CompareFolded(std::string_view left, std::string_view right) {
  return CompareIgnoringCase(left, right);
}

}  // namespace

ListedTwiceAudit::ListedTwiceAudit(std::vector<std::string> targets)
    : targets_(std::move(targets)) {}

void ListedTwiceAudit::Listed(std::size_t area, std::string_view name, long long line) {
  // The offset is taken before the append, so it points at this name's first byte.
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

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/audit_finding.h"

// Finds a file name (letter case of a..z aside) listed in more than one area. Each listing
// keeps one small record and its name, so a million entries cost a few dozen megabytes.
class ListedTwiceAudit {
 public:
  // `targets`: the names of the areas' targets, as configured, in the order of the runs.
  explicit ListedTwiceAudit(std::vector<std::string> targets);

  // `name` listed by the target `area` (an index into the targets) at `line`.
  void Listed(std::size_t area, std::string_view name, long long line);
  // One finding for each listing in an area after the first that lists the name, in the
  // order of the names, then of the areas and lines: it names the first listing.
  std::vector<AuditFinding> Find() const;

 private:
  struct Listing {
    std::uint32_t NameAt = 0;
    std::uint32_t NameLength = 0;
    std::uint32_t Area = 0;
    long long Line = 0;
  };
  std::string_view NameOf(const Listing& listing) const {
    return std::string_view(names_).substr(listing.NameAt, listing.NameLength);
  }

  std::vector<std::string> targets_;
  std::string names_;  // the names as listed, one after the other
  std::vector<Listing> listings_;
};

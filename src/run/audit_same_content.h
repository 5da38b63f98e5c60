#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/content_hasher.h"
#include "run/audit_finding.h"

// Finds files with the same contents among the scanned folders of all runs. Only files that
// share their size with another are read; of a set of equal files the first added is named
// in the findings of the others.
class SameContentAudit {
 public:
  // Called with the files hashed so far and the number to hash, after each file.
  using Progress = std::function<void(std::size_t hashed, std::size_t to_hash)>;

  // A file to compare: its path as the configuration writes it (a finding names it so) and
  // its size when it was listed.
  void Add(std::string path, std::uint64_t size);
  // The findings, in the order the later files of each set were added; a file that cannot be
  // read gives an Unreadable finding and takes part in no set.
  std::vector<AuditFinding> Find(ContentHasher& hasher, const Progress& progress = {});

 private:
  struct File {
    std::string Path;
    std::uint64_t Size = 0;
  };
  std::vector<File> files_;
};

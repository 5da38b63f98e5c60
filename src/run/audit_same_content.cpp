#include "run/audit_same_content.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

void SameContentAudit::Add(std::string path, std::uint64_t size) {
  files_.push_back({std::move(path), size});
}

std::vector<AuditFinding> SameContentAudit::Find(ContentHasher& hasher, const Progress& progress) {
  // The files in size order, each size's files in the order they were added.
  std::vector<std::size_t> order(files_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
    return files_[left].Size < files_[right].Size;
  });
  std::vector<std::pair<std::size_t, std::size_t>> shared;  // runs of one size: [begin, end)
  std::size_t to_hash = 0;
  for (std::size_t begin = 0; begin < order.size();) {
    std::size_t end = begin + 1;
    while (end < order.size() && files_[order[end]].Size == files_[order[begin]].Size) ++end;
    if (end - begin > 1) {
      shared.emplace_back(begin, end);
      to_hash += end - begin;
    }
    begin = end;
  }

  // For each later file of a set: the finding, keyed by its place among the added files.
  std::map<std::size_t, AuditFinding> found;
  std::size_t hashed = 0;
  for (const auto& [begin, end] : shared) {
    std::map<Sha256Digest, std::size_t> first_with;  // a digest -> the first file that has it
    for (std::size_t at = begin; at < end; ++at) {
      const std::size_t index = order[at];
      Sha256Digest digest{};
      const int error = hasher.HashFile(files_[index].Path, &digest);
      if (progress) progress(++hashed, to_hash);
      AuditFinding finding;
      finding.Where = files_[index].Path;
      if (error != 0) {
        finding.Kind = AuditKind::Unreadable;
        finding.Error = error;
        found.emplace(index, std::move(finding));
        continue;
      }
      const auto [first, inserted] = first_with.emplace(digest, index);
      if (inserted) continue;
      finding.Kind = AuditKind::SameContent;
      finding.Other = files_[first->second].Path;
      found.emplace(index, std::move(finding));
    }
  }
  std::vector<AuditFinding> findings;
  for (auto& [index, finding] : found) findings.push_back(std::move(finding));
  return findings;
}

/*
 * Reads the name and size of EKD entry lines and checks the entries of one target against the
 * files of its folder. ListingAudit keeps those files sorted by upper-case name, with a parallel
 * vector of the upper-case forms and a listed flag for each. Line finds an entry's candidates by
 * binary search, marks the file it takes, and reports a missing file or a differing size. Finish
 * reports each file never taken, so it comes after all lines.
 */
#include "run/audit_listing.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <utility>

#include "core/ekd_layout.h"
#include "core/text_fields.h"

namespace {

constexpr std::size_t MaxEntryName = 12;

std::string UpperForm(std::string_view name) {
  std::string upper(name);
  UpperCase(upper);
  return upper;
}

}  // namespace

std::string_view EntryName(std::string_view line) {
  const int column = !line.empty() && line[0] == '=' ? 2 : 1;
  const std::string_view field = FieldAt(line, column, MaxEntryName);
  // With no blank the whole field is the name, so "ABCDEFGH.ZIP123456789" gives the 12-byte
  // "ABCDEFGH.ZIP".
  return field.substr(0, field.find(' '));
}

std::optional<std::uint64_t> EntrySize(std::string_view line) {
  const std::size_t end = Ekd::SizeEndColumn;
  if (line.size() < end) return std::nullopt;
  const std::size_t name_end = (!line.empty() && line[0] == '=' ? 1 : 0) + EntryName(line).size();
  const auto is_size_char = [](char byte) { return byte == ',' || (byte >= '0' && byte <= '9'); };
  if (line.size() > end && is_size_char(line[end])) return std::nullopt;  // runs on past 21
  // The loop walks back from column 21 over digits and commas but stops at the end of the name, so
  // in "ABCDEFGH.ZIP123456789" the size starts right after "ZIP".
  std::size_t begin = end;
  while (begin > name_end && is_size_char(line[begin - 1])) --begin;
  std::uint64_t size = 0;
  bool digits = false;
  for (std::size_t at = begin; at < end; ++at) {
    if (line[at] == ',') continue;
    const auto digit = static_cast<std::uint64_t>(line[at] - '0');
    // Stops before size * 10 + digit would pass the largest 64-bit value.
    if (size > (UINT64_MAX - digit) / 10) return std::nullopt;
    size = size * 10 + digit;
    digits = true;
  }
  if (!digits || line[end - 1] == ',') return std::nullopt;
  return size;
}

ListingAudit::ListingAudit(std::string target, std::string folder, std::vector<DiskFile> files)
    : target_(std::move(target)), folder_(std::move(folder)) {
  std::vector<std::size_t> order(files.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::string> upper;
  upper.reserve(files.size());
  for (const DiskFile& file : files) upper.push_back(UpperForm(file.Name));
  // Ties of the upper-case form are broken by byte order, so "CASE.ZIP" comes before "Case.zip".
  std::sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
    return std::tie(upper[left], files[left].Name) < std::tie(upper[right], files[right].Name);
  });
  for (std::size_t index : order) {
    files_.push_back(std::move(files[index]));
    upper_.push_back(std::move(upper[index]));
  }
  listed_.assign(files_.size(), false);
}

void ListingAudit::Line(std::string_view line, long long line_number,
                        std::vector<AuditFinding>& findings) {
  if (KindOf(line) != LineKind::Entry) return;
  const std::string_view name = EntryName(line);
  if (name.empty()) return;
  const std::string upper = UpperForm(name);
  const auto [first, last] = std::equal_range(upper_.begin(), upper_.end(), upper);
  const auto from = static_cast<std::size_t>(first - upper_.begin());
  const auto to = static_cast<std::size_t>(last - upper_.begin());
  std::size_t match = to;
  // An exact match wins; until one is seen, the first unlisted file is kept. For example, files
  // "A.ZIP" and "a.zip" with the entry "a.zip" give "a.zip".
  for (std::size_t at = from; at < to; ++at) {
    if (files_[at].Name == name) {
      match = at;
      break;
    }
    if (match == to && !listed_[at]) match = at;
  }
  // When every candidate is listed already, the entry takes the first again and is not reported
  // missing; match == to then means no candidate at all.
  if (match == to && from < to) match = from;  // each file listed already: the first again
  AuditFinding finding;
  finding.Where = target_;
  finding.Line = line_number;
  finding.Name = std::string(name);
  finding.Folder = folder_;
  if (match == to) {
    finding.Kind = AuditKind::Missing;
    findings.push_back(std::move(finding));
    return;
  }
  listed_[match] = true;
  // An entry without a readable size is matched but not compared.
  const std::optional<std::uint64_t> size = EntrySize(line);
  if (size && *size != files_[match].Size) {
    finding.Kind = AuditKind::SizeDiffers;
    finding.ListedSize = *size;
    finding.DiskSize = files_[match].Size;
    findings.push_back(std::move(finding));
  }
}

void ListingAudit::Finish(std::vector<AuditFinding>& findings) {
  std::vector<std::size_t> unlisted;
  for (std::size_t at = 0; at < files_.size(); ++at) {
    if (!listed_[at]) unlisted.push_back(at);
  }
  // This is plain byte order, not the folded order of files_, so "B.ZIP" comes before "a.zip".
  std::sort(unlisted.begin(), unlisted.end(), [&](std::size_t left, std::size_t right) {
    return files_[left].Name < files_[right].Name;
  });
  for (std::size_t at : unlisted) {
    AuditFinding finding;
    finding.Kind = AuditKind::Unlisted;
    finding.Where = target_;
    finding.Name = files_[at].Name;
    finding.Folder = folder_;
    findings.push_back(std::move(finding));
  }
}

/*
 * Checks SameContentAudit against an in-memory hasher: which files it actually reads, the findings
 * it gives for equal and unreadable files, and how often it reports progress.
 */
#include "run/audit_same_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/error_numbers.h"

namespace {

// Contents by name; records each file it reads.
class MemoryHasher : public ContentHasher {
 public:
  std::map<std::string, std::string> Contents;
  // Every name passed to HashFile, in call order, so the test can see which files were hashed and
  // which were skipped.
  std::vector<std::string> Read;
  int HashFile(const std::string& name, Sha256Digest* digest) override {
    Read.push_back(name);
    const auto found = Contents.find(name);
    // A name with no contents fails as a missing file would, which the audit turns into an
    // Unreadable finding.
    if (found == Contents.end()) return FileError::NotFound;
    *digest = Sha256Of(found->second);
    return 0;
  }
};

TEST(AuditSameContentTest, OnlyFilesSharingASizeAreReadAndEqualOnesAreNamed) {
  MemoryHasher hasher;
  hasher.Contents = {{"A1\\ONE.ZIP", "same"},  {"A2\\TWO.ZIP", "same"},
                     {"A2\\DIFF.ZIP", "diff"}, {"A1\\LONE.ZIP", "alone"},
                     {"A3\\SAME.ZIP", "same"}, {"A3\\BIG.ZIP", "bigger"}};
  SameContentAudit audit;
  // Sizes come from the contents: ONE, TWO, DIFF and SAME are 4 bytes, LONE is 5 and BIG is 6.
  for (const char* name : {"A1\\ONE.ZIP", "A1\\LONE.ZIP", "A2\\TWO.ZIP", "A2\\DIFF.ZIP",
                           "A3\\SAME.ZIP", "A3\\BIG.ZIP"}) {
    audit.Add(name, hasher.Contents[name].size());
  }
  audit.Add("A3\\GONE.ZIP", 6);  // vanished since it was listed; shares BIG.ZIP's size
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  const std::vector<AuditFinding> findings = audit.Find(
      hasher, [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); });
  std::vector<std::string> lines;
  for (const AuditFinding& finding : findings) lines.push_back(AuditLine(finding));
  // DIFF.ZIP shares the size of ONE.ZIP but not its contents, so it gives no finding; the
  // unreadable GONE.ZIP comes after the equal files.
  EXPECT_EQ(lines, (std::vector<std::string>{"A2\\TWO.ZIP: same content as A1\\ONE.ZIP",
                                             "A3\\SAME.ZIP: same content as A1\\ONE.ZIP",
                                             "A3\\GONE.ZIP: not read, error 53"}));
  // LONE.ZIP (5 bytes) shares its size with no other file.
  EXPECT_EQ(std::count(hasher.Read.begin(), hasher.Read.end(), "A1\\LONE.ZIP"), 0);
  // The four files of 4 bytes and the two of 6 bytes are hashed and LONE.ZIP is skipped, so there
  // are 6 reads and one progress call for each.
  EXPECT_EQ(hasher.Read.size(), 6u);
  ASSERT_EQ(progress.size(), 6u);
  EXPECT_EQ(progress.back(), (std::pair<std::size_t, std::size_t>{6, 6}));
}

}  // namespace

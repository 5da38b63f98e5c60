/*
 * Checks the name and size read from entry lines, and the findings ListingAudit gives for a small
 * folder, including names that differ only in case.
 */
#include "run/audit_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AuditListingTest, NameAndSizeComeFromTheEntryLine) {
  struct Case {
    std::string line;
    std::string name;
    std::optional<std::uint64_t> size;
  };
  // Each case puts the size's last digit, or something else, at column 21: commas, no blank after
  // the name, a leading "=", text, a trailing comma, blanks, a short line, and digits running past
  // it.
  const Case cases[] = {
      {"FOO.ZIP         1,234  08-14-26  A fine tool", "FOO.ZIP", 1234},
      {"ABCDEFGH.ZIP 12345678  08-14-26", "ABCDEFGH.ZIP", 12345678},
      {"A.ZIP   1234567890123  08-14-26", "A.ZIP", 1234567890123},
      {"=FOO.ZIP          999  08-14-26", "FOO.ZIP", 999},
      {"ABCDEFGH.ZIP123456789  08-14-26", "ABCDEFGH.ZIP", 123456789},  // no blank between
      {"FOO.ZIP       OFFLINE  08-14-26", "FOO.ZIP", std::nullopt},
      {"FOO.ZIP        1,234,  08-14-26", "FOO.ZIP", std::nullopt},
      {"FOO.ZIP                08-14-26", "FOO.ZIP", std::nullopt},
      {"FOO.ZIP", "FOO.ZIP", std::nullopt},
      {"FOO.ZIP 99999999999999999999", "FOO.ZIP", std::nullopt},  // runs on past column 21
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryName(c.line), c.name) << c.line;
    EXPECT_EQ(EntrySize(c.line), c.size) << c.line;
  }
}

TEST(AuditListingTest, ComparesEntriesWithTheFolder) {
  ListingAudit audit("AREA1\\MASTER.DIR", "\\FILES\\AREA1\\",
                     {{"FOO.ZIP", 1234},
                      {"bar.zip", 10},
                      {"NEW.ZIP", 5},
                      {"Case.zip", 3},
                      {"CASE.ZIP", 3},
                      {"GROWN.ZIP", 2000}});
  // The header, the line starting with a blank, the "*" line and the empty line give no findings.
  const std::vector<std::string> target = {
      "\\EKD header line",
      "FOO.ZIP         1,234  08-14-26  listed as it is",
      " extended line that mentions GONE.ZIP",
      "BAR.ZIP            10  08-14-26  other case",
      "GONE.ZIP          100  08-14-26  missing",
      "case.zip            3  08-14-26  takes the first unlisted of its case",
      "GROWN.ZIP       1,000  08-14-26  size differs",
      "* comment FOO2.ZIP",
      "",
  };
  std::vector<AuditFinding> findings;
  long long number = 0;
  // Numbering from 1 places GONE.ZIP at 5 and GROWN.ZIP at 7.
  for (const std::string& line : target) audit.Line(line, ++number, findings);
  audit.Finish(findings);
  std::vector<std::string> lines;
  for (const AuditFinding& finding : findings) lines.push_back(AuditLine(finding));
  // case.zip matches neither case form exactly, so it takes "CASE.ZIP", first in sorted order, and
  // leaves "Case.zip". Missing and SizeDiffers follow the line order, and the Unlisted files come
  // after in byte order.
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "AREA1\\MASTER.DIR:5: GONE.ZIP listed, not in \\FILES\\AREA1\\",
                "AREA1\\MASTER.DIR:7: GROWN.ZIP listed with 1,000 bytes, 2,000 in \\FILES\\AREA1\\",
                "AREA1\\MASTER.DIR: Case.zip in \\FILES\\AREA1\\, not listed",
                "AREA1\\MASTER.DIR: NEW.ZIP in \\FILES\\AREA1\\, not listed",
            }));
}

TEST(AuditListingTest, AnExactNameIsMatchedBeforeAnotherCase) {
  ListingAudit audit("M.DIR", "UP", {{"a.zip", 1}, {"A.ZIP", 1}});
  std::vector<AuditFinding> findings;
  // Sorted order puts "A.ZIP" first, yet the exact "a.zip" is taken, leaving "A.ZIP" unlisted.
  audit.Line("a.zip               1  08-14-26", 1, findings);
  audit.Finish(findings);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Name, "A.ZIP");
}

}  // namespace

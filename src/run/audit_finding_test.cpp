/*
 * Checks the exact line AuditLine writes for each kind, that control bytes in a name become "?",
 * and how PathIn joins folders and names.
 */
#include "run/audit_finding.h"

#include <gtest/gtest.h>

namespace {

TEST(AuditFindingTest, EachKindHasItsLine) {
  // Every field is filled, so each case also shows which fields its kind leaves out of the line.
  const auto finding = [](AuditKind kind, std::string where, long long line) {
    AuditFinding made;
    made.Kind = kind;
    made.Where = std::move(where);
    made.Line = line;
    made.Name = "FOO.ZIP";
    made.Folder = "\\FILES\\AREA1\\";
    made.ListedSize = 1234;
    made.DiskSize = 1234567;
    made.Other = "\\FILES\\AREA2\\BAR.ZIP";
    made.Error = 70;
    return made;
  };
  const std::string target = "AREA1\\MASTER.DIR";
  struct Case {
    AuditFinding finding;
    std::string line;
  };
  // A Line of 0 drops ":LINE" from the prefix; 1234 and 1234567 show the grouping commas.
  const Case cases[] = {
      {finding(AuditKind::Missing, target, 120),
       "AREA1\\MASTER.DIR:120: FOO.ZIP listed, not in \\FILES\\AREA1\\"},
      {finding(AuditKind::SizeDiffers, target, 7),
       "AREA1\\MASTER.DIR:7: FOO.ZIP listed with 1,234 bytes, 1,234,567 in \\FILES\\AREA1\\"},
      {finding(AuditKind::Unlisted, target, 0),
       "AREA1\\MASTER.DIR: FOO.ZIP in \\FILES\\AREA1\\, not listed"},
      {finding(AuditKind::SameContent, "\\FILES\\AREA1\\FOO.ZIP", 0),
       "\\FILES\\AREA1\\FOO.ZIP: same content as \\FILES\\AREA2\\BAR.ZIP"},
      {finding(AuditKind::ListedTwice, "AREA2\\MASTER.DIR", 9),
       "AREA2\\MASTER.DIR:9: FOO.ZIP also listed at \\FILES\\AREA2\\BAR.ZIP"},
      {finding(AuditKind::Unreadable, "\\FILES\\AREA1\\FOO.ZIP", 0),
       "\\FILES\\AREA1\\FOO.ZIP: not read, error 70"},
  };
  for (const Case& c : cases) EXPECT_EQ(AuditLine(c.finding), c.line);

  // A name of any bytes stays on its line.
  AuditFinding odd = finding(AuditKind::Unlisted, target, 0);
  // Line feed, escape and DEL become "?", the "[2J" after the escape stays as text, and 0xe9 is
  // kept as it is.
  odd.Name = "A\nB\x1b[2J\x7f\xe9.ZIP";
  EXPECT_EQ(AuditLine(odd), "AREA1\\MASTER.DIR: A?B?[2J?\xe9.ZIP in \\FILES\\AREA1\\, not listed");
}

TEST(AuditFindingTest, PathsJoinWithOneBackslash) {
  // A trailing "\" or "/" is not doubled, a missing "\" is added, and an empty folder adds none.
  EXPECT_EQ(PathIn("\\FILES\\AREA1\\", "A.ZIP"), "\\FILES\\AREA1\\A.ZIP");
  EXPECT_EQ(PathIn("\\FILES\\AREA1", "A.ZIP"), "\\FILES\\AREA1\\A.ZIP");
  EXPECT_EQ(PathIn("/srv/files/", "A.ZIP"), "/srv/files/A.ZIP");
  EXPECT_EQ(PathIn("", "A.ZIP"), "A.ZIP");
}

}  // namespace

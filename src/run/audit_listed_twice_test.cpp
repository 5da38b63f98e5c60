/*
 * Checks that a name listed in several areas, in any case of a..z, is reported once for each
 * listing outside the first one's area.
 */
#include "run/audit_listed_twice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AuditListedTwiceTest, ANameInSeveralAreasNamesItsFirstListing) {
  ListedTwiceAudit audit({"A1\\MASTER.DIR", "A2\\MASTER.DIR", "A3\\MASTER.DIR"});
  audit.Listed(1, "foo.zip", 40);
  audit.Listed(0, "FOO.ZIP", 12);
  audit.Listed(0, "FOO.ZIP", 30);  // twice in one area: not this finding
  audit.Listed(2, "Foo.Zip", 5);
  audit.Listed(0, "ONLY.ZIP", 1);
  audit.Listed(1, "BAR.ZIP", 2);
  audit.Listed(1, "BAR.ZIP", 3);
  audit.Listed(2, "\xe9.ZIP", 7);
  // 0xe9 and 0xc9 differ beyond a..z, so they are two names and give no finding; BAR.ZIP and
  // ONLY.ZIP each stay in one area.
  audit.Listed(1, "\xc9.ZIP", 8);  // only a..z fold
  std::vector<std::string> lines;
  for (const AuditFinding& finding : audit.Find()) lines.push_back(AuditLine(finding));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "A2\\MASTER.DIR:40: foo.zip also listed at A1\\MASTER.DIR:12",
                       "A3\\MASTER.DIR:5: Foo.Zip also listed at A1\\MASTER.DIR:12",
                   }));
}

}  // namespace

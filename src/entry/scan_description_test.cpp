/*
 * Tests the preference order of description members with a fake reader that finds members by name
 * and cuts them to the limit. Each case drops the preferred member so that the next one is taken.
 */
#include "entry/scan_description.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Members by name, the same for every archive.
class MemberArchive : public ArchiveReader {
 public:
  std::map<std::string, std::string, std::less<>> Members;
  MemberRead ReadMember(const std::string& /*path*/, ArchiveType /*type*/,
                        std::string_view member_name, std::size_t limit,
                        std::string* bytes) override {
    const auto found = Members.find(member_name);
    if (found == Members.end()) return MemberRead::Absent;
    *bytes = found->second.substr(0, limit);
    return MemberRead::Taken;
  }
  // Member times are not used here.
  MemberRead NewestMemberTime(const std::string&, ArchiveType, std::int64_t*) override {
    return MemberRead::Unreadable;
  }
};

TEST(ScanDescriptionTest, TakesDizThenSdiThenPlainAns) {
  // The expected text shows color codes removed and the cursor-forward sequence turned into two
  // blanks.
  const std::string ansi = "\x1b[1;36mShiny\x1b[0m\x1b[2Ctool";
  struct Case {
    std::map<std::string, std::string, std::less<>> members;
    MemberRead expected;
    std::string text;
  };
  const Case cases[] = {
      {{{"FILE_ID.DIZ", "diz"}, {"DESC.SDI", "sdi"}, {"FILE_ID.ANS", ansi}},
       MemberRead::Taken,
       "diz"},
      {{{"DESC.SDI", "sdi \x1b[0m"}, {"FILE_ID.ANS", ansi}}, MemberRead::Taken, "sdi \x1b[0m"},
      {{{"FILE_ID.ANS", ansi}}, MemberRead::Taken, "Shiny  tool"},
      {{}, MemberRead::Absent, "before"},
  };
  for (const Case& c : cases) {
    MemberArchive archives;
    archives.Members = c.members;
    std::string text = "before";
    EXPECT_EQ(ReadScanDescription(archives, "A.ZIP", ArchiveType::Zip, 100, &text), c.expected);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace

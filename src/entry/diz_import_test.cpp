#include "entry/diz_import.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

using Commands = std::vector<std::pair<std::string, std::string>>;

class DizImportTest : public ::testing::Test {
 protected:
  // One batch run with DIZ import on the start directory `start`; returns the new directory.
  std::string RunOn(const std::string& start, const std::string& options = "") {
    rig.files.Files["TALVEX.CFG"] =
        "/STARTDIR=S.DIR /BATCH /NEWLEN=76 /STARTUSEDIZ\r\n" + options + "\r\n";
    rig.files.Files["S.DIR"] = start;
    EXPECT_EQ(rig.Run(""), 0) << rig.err;
    return rig.File("MASTER.DIR");
  }
  Rig rig;
};

const std::string Zip = "FOO.ZIP         1,234  12-01-93  Own description";

TEST_F(DizImportTest, DescriptionComesFromFileIdDiz) {
  rig.files.Files["FOO.ZIP"] = "zip";
  rig.commands.DizFor["FOO.ZIP"] = "Line one\r\nline two\r\n";
  EXPECT_EQ(RunOn(CrLf({Zip}), "/ADDDESC=Not used\r\n/ADDCAT=NEW"),
            CrLf({Rec("FOO.ZIP         1,234  12-01-93  Line one line two", 76, "NEW")}));
  EXPECT_EQ(rig.commands.Runs, (Commands{{"GETDIZ.BAT", "FOO.ZIP"}}));
}

TEST_F(DizImportTest, FurtherLinesBecomeExtendedLinesNearestToTheEntry) {
  rig.files.Files["FOO.ZIP"] = "zip";
  // 40 characters fit on the entry line (columns 34-73), 71 on each further one (3-73); a
  // word that does not fit moves whole to the next line.
  std::string words;
  for (int i = 0; i < 20; ++i) words += "word" + std::to_string(i % 10) + " ";
  rig.commands.DizFor["FOO.ZIP"] = words;
  std::string entry = "FOO.ZIP         1,234  12-01-93  ";
  entry += "word0 word1 word2 word3 word4 word5";
  std::string second = "  word6 word7 word8 word9 word0 word1 word2 word3 word4 word5 word6 word7";
  std::string third = "  word8 word9";
  EXPECT_EQ(RunOn(CrLf({Zip, " an extended line of the start directory"})),
            CrLf({Rec(third, 76, "  ."), Rec(second, 76, "  ."), Rec(entry, 76, "UNC")}));
}

TEST_F(DizImportTest, ArchiveIsLookedForInTheSubDirectoryThenHere) {
  rig.files.Files["C:\\UP\\FOO.ZIP"] = "zip";
  rig.files.Files["BAR.ZIP"] = "zip";
  RunOn(CrLf({"* Directory of C:\\UP", Zip, "bar zip         1  12-01-93", "NONE.ZIP", "README.TXT",
              "NODOT"}));
  EXPECT_EQ(rig.commands.Runs,
            (Commands{{"GETDIZ.BAT", "C:\\UP\\FOO.ZIP"}, {"GETDIZ.BAT", "BAR.ZIP"}}));
}

TEST_F(DizImportTest, WithoutDizTextTheEntryKeepsItsOwnDescription) {
  struct Case {
    const char* name;
    bool command_leaves_diz;
    std::string diz;
  };
  const Case cases[] = {
      {"no FILE_ID.DIZ", false, ""},
      {"empty FILE_ID.DIZ", true, ""},
      {"blanks and line ends only", true, "   \r\n \r\n\x1aIgnored"},
  };
  for (const Case& c : cases) {
    Rig r;
    r.files.Files["FOO.ZIP"] = "zip";
    if (c.command_leaves_diz) r.commands.DizFor["FOO.ZIP"] = c.diz;
    r.files.Files["TALVEX.CFG"] =
        "/STARTDIR=S.DIR /BATCH /NEWLEN=76 /STARTUSEDIZ\r\n/ADDDESC=Added\r\n";
    r.files.Files["S.DIR"] = CrLf({Zip});
    ASSERT_EQ(r.Run(""), 0) << c.name;
    EXPECT_EQ(r.File("MASTER.DIR"),
              CrLf({Rec("FOO.ZIP         1,234  12-01-93  Addedescription", 76, "UNC")}))
        << c.name;
    EXPECT_EQ(r.commands.Runs.size(), 1u) << c.name;
  }
}

TEST_F(DizImportTest, ALeftoverFileIdDizIsTaken) {
  rig.files.Files["FOO.ZIP"] = "zip";
  rig.files.Files["FILE_ID.DIZ"] = "Stale text";
  EXPECT_EQ(RunOn(CrLf({Zip})),
            CrLf({Rec("FOO.ZIP         1,234  12-01-93  Stale textption", 76, "UNC")}));
}

TEST_F(DizImportTest, ConvertedLineTakesTheDizText) {
  rig.files.Files["FOO.ZIP"] = "zip";
  rig.commands.DizFor["FOO.ZIP"] = "From the archive";
  EXPECT_EQ(RunOn(CrLf({"FOO      ZIP    1,234 1/5/94 Own"}), "/STARTDATEAT=23 /STARTDESCAT=30"),
            CrLf({Rec("FOO.ZIP         1,234  01-05-94  From the archive", 76, "UNC")}));
}

}  // namespace

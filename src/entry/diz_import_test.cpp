/*
 * Drives DizImport through whole batch runs on a Rig. Each test seeds file contents, what the fake
 * GETDIZ.BAT leaves as FILE_ID.DIZ and what the fake archive reader answers. It then compares the
 * written MASTER.DIR, the commands run and the reads made.
 */
#include "entry/diz_import.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

using Commands = std::vector<std::pair<std::string, std::string>>;

class DizImportTest : public ::testing::Test {
 protected:
  // One batch run with DIZ import on the start directory `start`; returns the new directory.
  std::string RunOn(const std::string& start, const std::string& options = "") {
    // `options` goes on a second line of the configuration, so a test adds settings without
    // repeating the fixed ones.
    rig.files.Files["TALVEX.CFG"] =
        "/STARTDIR=S.DIR /BATCH /NEWLEN=76 /STARTUSEDIZ\r\n" + options + "\r\n";
    rig.files.Files["S.DIR"] = start;
    EXPECT_EQ(rig.Run(""), 0) << rig.err;
    return rig.File("MASTER.DIR");
  }
  Rig rig;
};

// The name is padded to 16 columns and the date starts at column 24. The description starts at
// column 34, where the DIZ text begins.
const std::string Zip = "FOO.ZIP         1,234  12-01-93  Own description";

TEST_F(DizImportTest, DescriptionComesFromFileIdDiz) {
  rig.files.Files["FOO.ZIP"] = "zip";
  rig.commands.DizFor["FOO.ZIP"] = "Line one\r\nline two\r\n";
  // /ADDDESC is not used because DIZ text was taken. Its two CR LF lines join with one blank, and
  // the category comes from /ADDCAT.
  EXPECT_EQ(RunOn(CrLf({Zip}), "/ADDDESC=Not used\r\n/ADDCAT=NEW"),
            CrLf({Rec("FOO.ZIP         1,234  12-01-93  Line one line two", 76, "NEW")}));
  // GETDIZ.BAT runs once, with the path of the archive as found.
  EXPECT_EQ(rig.commands.Runs, (Commands{{"GETDIZ.BAT", "FOO.ZIP"}}));
}

TEST_F(DizImportTest, FurtherLinesBecomeExtendedLinesNearestToTheEntry) {
  rig.files.Files["FOO.ZIP"] = "zip";
  // 40 characters fit on the entry line (columns 34-73), 71 on each further one (3-73); a
  // word that does not fit moves whole to the next line.
  std::string words;
  // Twenty words of five letters plus a blank. Six fit in 40 columns (35 characters and a blank),
  // twelve fill 71 exactly (12*5+11), and the last two go to a third record: 6+12+2 = 20.
  for (int i = 0; i < 20; ++i) words += "word" + std::to_string(i % 10) + " ";
  rig.commands.DizFor["FOO.ZIP"] = words;
  std::string entry = "FOO.ZIP         1,234  12-01-93  ";
  entry += "word0 word1 word2 word3 word4 word5";
  std::string second = "  word6 word7 word8 word9 word0 word1 word2 word3 word4 word5 word6 word7";
  std::string third = "  word8 word9";
  // Further records come out above the entry in reverse order, so the second record stands next to
  // it. The start directory's own extended line is gone.
  EXPECT_EQ(RunOn(CrLf({Zip, " an extended line of the start directory"})),
            CrLf({Rec(third, 76, "  ."), Rec(second, 76, "  ."), Rec(entry, 76, "UNC")}));
}

TEST_F(DizImportTest, ArchiveIsLookedForInTheSubDirectoryThenHere) {
  rig.files.Files["C:\\UP\\FOO.ZIP"] = "zip";
  rig.files.Files["BAR.ZIP"] = "zip";
  // "bar zip", split at its blank, is looked up as BAR.ZIP and found here rather than in C:\UP.
  // NONE.ZIP has no file, README.TXT is not an archive type, and NODOT has neither a dot nor a
  // blank, so none of these three runs the command.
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
  // Each case runs the command once and gets no text. In the last case, the byte 26 ends the file
  // before anything but blanks and line ends.
  const Case cases[] = {
      {"no FILE_ID.DIZ", false, ""},
      {"empty FILE_ID.DIZ", true, ""},
      {"blanks and line ends only", true, "   \r\n \r\n\x1aIgnored"},
  };
  for (const Case& c : cases) {
    // A fresh Rig per case keeps files and recorded runs apart.
    Rig r;
    r.files.Files["FOO.ZIP"] = "zip";
    if (c.command_leaves_diz) r.commands.DizFor["FOO.ZIP"] = c.diz;
    r.files.Files["TALVEX.CFG"] =
        "/STARTDIR=S.DIR /BATCH /NEWLEN=76 /STARTUSEDIZ\r\n/ADDDESC=Added\r\n";
    r.files.Files["S.DIR"] = CrLf({Zip});
    ASSERT_EQ(r.Run(""), 0) << c.name;
    // The added description replaces the entry's own ("Addedescription" were it written over).
    EXPECT_EQ(r.File("MASTER.DIR"),
              CrLf({Rec("FOO.ZIP         1,234  12-01-93  Added", 76, "UNC")}))
        << c.name;
    EXPECT_EQ(r.commands.Runs.size(), 1u) << c.name;
  }
}

// What the command leaves is read after it ran; when nothing ran, or when FILE_ID.DIZ is a link
// or a special file, the entry keeps its own description.
TEST_F(DizImportTest, FileIdDizIsReadOnlyAfterACommandRanAndOnlyAsARegularFile) {
  struct Case {
    const char* name;
    bool command_starts;
    bool regular;
    const char* description;
  };
  const Case cases[] = {
      // The DIZ text replaces the description whole ("Stale textption" were it written over).
      {"a leftover after the command ran", true, true, "Stale text"},
      {"no command started", false, true, "Own description"},
      {"a link or special file", true, false, "Own description"},
  };
  for (const Case& c : cases) {
    Rig r;
    r.files.Files["FOO.ZIP"] = "zip";
    // Placed before the run; with no DizFor set, the fake command leaves nothing of its own, so
    // this file is what would be read.
    r.files.Files["FILE_ID.DIZ"] = "Stale text";
    if (!c.regular) r.files.NotRegular.insert("FILE_ID.DIZ");
    r.commands.Starts = c.command_starts;
    r.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /BATCH /NEWLEN=76 /STARTUSEDIZ\r\n";
    r.files.Files["S.DIR"] = CrLf({Zip});
    ASSERT_EQ(r.Run(""), 0) << c.name;
    EXPECT_EQ(
        r.File("MASTER.DIR"),
        CrLf({Rec(std::string("FOO.ZIP         1,234  12-01-93  ") + c.description, 76, "UNC")}))
        << c.name;
  }
}

// With /BUILTINDIZ the program reads the archive itself; GETDIZ.BAT runs only for a ZIP file
// the reader cannot read, and a FILE_ID.DIZ lying in the folder is never looked at otherwise.
TEST_F(DizImportTest, BuiltInReaderAndItsFallback) {
  using Answer = FakeArchiveReader::Answer;
  struct Case {
    const char* name;
    const char* archive;
    bool answered;  // else the reader finds the file unreadable
    Answer answer;
    const char* description;
    bool command_runs;
  };
  // In the first case the bare line feed gains a carriage return, which becomes one blank, and
  // each byte 255 becomes a blank: "Unix lines  X".
  const Case cases[] = {
      {"taken, bare line feeds made CR LF",
       "FOO.ZIP",
       true,
       {MemberRead::Taken, "Unix\nlines\xff\xffX"},
       "Unix lines  X",
       false},
      {"taken from a 7z archive", "FOO.7Z", true, {MemberRead::Taken, "Seven"}, "Seven", false},
      {"absent: own description, no fallback",
       "FOO.ZIP",
       true,
       {MemberRead::Absent, ""},
       "Own",
       false},
      {"unreadable ZIP: GETDIZ.BAT decides", "FOO.ZIP", false, {}, "From the command", true},
      {"unreadable 7z: own description", "FOO.7Z", false, {}, "Own", false},
  };
  for (const Case& c : cases) {
    Rig r;
    r.files.Files[c.archive] = "archive";
    r.files.Files["FILE_ID.DIZ"] = "Stale text";
    if (c.answered) r.archives.Answers[c.archive] = c.answer;
    r.commands.DizFor[c.archive] = "From the command";
    r.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /BATCH /NEWLEN=76 /STARTUSEDIZ /BUILTINDIZ\r\n";
    const std::string name = c.archive;
    r.files.Files["S.DIR"] = CrLf({Rec(name, 16) + "1,234  12-01-93  Own"});
    ASSERT_EQ(r.Run(""), 0) << c.name;
    EXPECT_EQ(r.File("MASTER.DIR"),
              CrLf({Rec(Rec(name, 16) + "1,234  12-01-93  " + c.description, 76, "UNC")}))
        << c.name;
    const std::string type = name.find(".7Z") != std::string::npos ? " 7z " : " zip ";
    // Exactly one read per case: FILE_ID.DIZ with the archive's type and the cap of 1 << 20 bytes.
    EXPECT_EQ(r.archives.Reads, std::vector<std::string>{name + type + "FILE_ID.DIZ 1048576"})
        << c.name;
    EXPECT_EQ(r.commands.Runs.size(), c.command_runs ? 1u : 0u) << c.name;
    // Only a run of the command replaces FILE_ID.DIZ; otherwise the stale file stays as it was.
    EXPECT_EQ(r.File("FILE_ID.DIZ"), c.command_runs ? "From the command" : "Stale text") << c.name;
  }
}

TEST_F(DizImportTest, SevenZipFilesAreLookedAtOnlyByTheBuiltInReader) {
  rig.files.Files["FOO.7Z"] = "7z";
  rig.commands.DizFor["FOO.7Z"] = "From the command";
  const std::string entry = "FOO.7Z          1,234  12-01-93  Own";
  // Without /BUILTINDIZ the .7Z extension is not taken as an archive, so the entry is copied
  // unchanged.
  EXPECT_EQ(RunOn(CrLf({entry})), CrLf({Rec(entry, 76, "UNC")}));
  EXPECT_TRUE(rig.commands.Runs.empty());
  EXPECT_TRUE(rig.archives.Reads.empty());
}

TEST_F(DizImportTest, ConvertedLineTakesTheDizText) {
  rig.files.Files["FOO.ZIP"] = "zip";
  rig.commands.DizFor["FOO.ZIP"] = "From the archive";
  // The entry comes in another layout and is converted to the usual one, with 1/5/94 becoming
  // 01-05-94. The DIZ text then replaces "Own".
  EXPECT_EQ(RunOn(CrLf({"FOO      ZIP    1,234 1/5/94 Own"}), "/STARTDATEAT=23 /STARTDESCAT=30"),
            CrLf({Rec("FOO.ZIP         1,234  01-05-94  From the archive", 76, "UNC")}));
}

}  // namespace

// The DIZ import end to end: real ZIP archives made with zip, the shipped GETDIZ.BAT, and the
// real program.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "support/program.h"
#include "support/rig.h"

namespace fs = std::filesystem;

namespace {

// Runs a command in `folder` with its output thrown away; returns its exit status.
int RunIn(const fs::path& folder, std::vector<std::string> argv) {
  Child child;
  child.folder = folder;
  child.argv = std::move(argv);
  return RunChild(child);
}

class GetDizTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunIn("/", {"sh", "-c", "command -v zip && command -v unzip"}) != 0) {
      GTEST_SKIP() << "zip or unzip is not installed";
    }
    fs::copy_file(fs::path(TALVEX_SOURCE_DIR) / "examples" / "GETDIZ.BAT", folder / "GETDIZ.BAT");
  }
  // Makes the archive `zip_name` holding `member` with `text`.
  void MakeZip(const std::string& zip_name, const std::string& member, const std::string& text) {
    fs::path work = folder / "work";
    fs::create_directories(work);
    WriteFile(work / member, text);
    ASSERT_EQ(RunIn(work, {"zip", "-q", "../" + zip_name, member}), 0);
    fs::remove_all(work);
  }
  int Talvex(const std::string& config) {
    WriteFile(folder / "TALVEX.CFG", config);
    Child child;
    child.folder = folder.Path();
    child.before_exec = [] { alarm(60); };  // a run that hangs fails instead
    return RunChild(child);
  }
  // Runs a listing of TOOL.ZIP (whose own description is "Own text") with /STARTUSEDIZ and
  // checks the description the entry gets.
  void ExpectToolDescribedAs(const std::string& description, const std::string& title) {
    WriteFile(folder / "S.DIR", CrLf({"TOOL.ZIP        1,000  01-02-93  Own text"}));
    ASSERT_EQ(Talvex(CrLf({"/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ"})), 0) << title;
    EXPECT_EQ(ReadFile(folder / "MASTER.DIR"),
              CrLf({Rec("TOOL.ZIP        1,000  01-02-93  " + description, 76, "UNC")}))
        << title;
  }

  ScratchFolder folder;
};

TEST_F(GetDizTest, DescriptionsComeFromTheArchives) {
  MakeZip("tool.zip", "FILE_ID.DIZ", "A fine tool\r\nfor everyone\r\n");
  MakeZip("lower.zip", "file_id.diz", "Lower-case member\r\n");
  MakeZip("nodiz.zip", "README.TXT", "No description here");
  // Shell characters in the name reach GETDIZ.BAT as they are and run nothing else.
  MakeZip("a$`&'(b).zip", "File_Id.Diz", "Odd name\r\n");
  WriteFile(folder / "S.DIR", CrLf({"TOOL     ZIP      1,000 01-02-93 Own text",
                                    "LOWER    ZIP      1,000 01-02-93 Own text",
                                    "NODIZ    ZIP      1,000 01-02-93 Own text",
                                    "A$`&'(B).ZIP      1,000 01-02-93 Own text",
                                    "MISSING  ZIP      1,000 01-02-93 Own text"}));
  ASSERT_EQ(Talvex(CrLf({"/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ",
                         "/STARTDATEAT=25 /STARTDESCAT=34"})),
            0);
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"),
            CrLf({Rec("TOOL.ZIP        1,000  01-02-93  A fine tool for everyone", 76, "UNC"),
                  Rec("LOWER.ZIP       1,000  01-02-93  Lower-case member", 76, "UNC"),
                  Rec("NODIZ.ZIP       1,000  01-02-93  Own text", 76, "UNC"),
                  Rec("A$`&'(B).ZIP    1,000  01-02-93  Odd name", 76, "UNC"),
                  Rec("MISSING.ZIP     1,000  01-02-93  Own text", 76, "UNC")}));
}

TEST_F(GetDizTest, TheArchivePathIsOneArgument) {
  WriteFile(folder / "GETDIZ.BAT", "printf '%s|' \"$#\" \"$@\" >> args.log\n");
  // Thirteen characters: the whole name field.
  const std::string name = "$(x)`y`&'.ZIP";
  WriteFile(folder / name, "not really a zip");
  WriteFile(folder / "S.DIR", CrLf({name}));
  ASSERT_EQ(Talvex(CrLf({"/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ"})), 0);
  EXPECT_EQ(ReadFile(folder / "args.log"), "1|" + name + "|");
}

// GETDIZ.BAT belongs to the user: whatever it does, the run goes on, and FILE_ID.DIZ is looked
// for (in any letter case) once it has ended.
TEST_F(GetDizTest, AnyGetDizOutcomeLeavesTheRunGoing) {
  struct Case {
    const char* name;
    std::string script;  // empty: no GETDIZ.BAT at all
    std::string left_before;
    std::string description;
  };
  const Case cases[] = {
      {"fails", "exit 3\n", "", "Own text"},
      {"writes to its closed output", "yes | head -c 100000\necho done >&2\n", "", "Own text"},
      {"leaves a lower-case file_id.diz", "printf 'From the script' > file_id.diz\n", "",
       "From the script"},
      {"missing: an old FILE_ID.DIZ is not taken", "", "Left from before", "Own text"},
      {"not startable: an old FILE_ID.DIZ is not taken", "#!/no/such/interpreter\n",
       "Left from before", "Own text"},
      {"leaves a named pipe", "mkfifo FILE_ID.DIZ\n", "", "Own text"},
      {"leaves a link to a secret", "echo secret > s.txt && ln -s s.txt FILE_ID.DIZ\n", "",
       "Own text"},
  };
  for (const Case& c : cases) {
    fs::remove(folder / "GETDIZ.BAT");
    fs::remove(folder / "file_id.diz");
    fs::remove(folder / "FILE_ID.DIZ");
    fs::remove(folder / "s.txt");
    if (!c.script.empty()) {
      WriteFile(folder / "GETDIZ.BAT", c.script);
      fs::permissions(folder / "GETDIZ.BAT", fs::perms::owner_all);
    }
    if (!c.left_before.empty()) WriteFile(folder / "FILE_ID.DIZ", c.left_before);
    WriteFile(folder / "TOOL.ZIP", "zip");
    ExpectToolDescribedAs(c.description, c.name);
  }
}

// Only a regular file (or a link to one) is an archive: a named pipe would hold GETDIZ.BAT.
TEST_F(GetDizTest, ArchivesCountOnlyAsRegularFiles) {
  MakeZip("real.zip", "FILE_ID.DIZ", "Behind the link\r\n");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string description;
  };
  const Case cases[] = {
      {"named pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }, "Own text"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "Own text"},
      {"link to a ZIP file", [&](const fs::path& p) { fs::create_symlink(folder / "real.zip", p); },
       "Behind the link"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder / "tool.zip");
    c.make(folder / "tool.zip");
    ExpectToolDescribedAs(c.description, c.name);
  }
}

// On a terminal, unzip asks for the password of an encrypted FILE_ID.DIZ: the command has no
// terminal to ask, so it fails at once, and the entry keeps its own description.
TEST_F(GetDizTest, AnEncryptedDescriptionOnATerminalDoesNotHoldTheRun) {
  fs::create_directories(folder / "work");
  WriteFile(folder / "work/FILE_ID.DIZ", "Secret text\r\n");
  ASSERT_EQ(RunIn(folder / "work", {"zip", "-q", "-P", "secret", "../TOOL.ZIP", "FILE_ID.DIZ"}), 0);
  fs::remove_all(folder / "work");
  WriteFile(folder / "S.DIR", CrLf({"TOOL.ZIP        1,000  01-02-93  Own text"}));
  WriteFile(folder / "TALVEX.CFG", CrLf({"/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ"}));
  Child child;
  child.folder = folder.Path();
  // script gives the run a pseudo-terminal of its own as its controlling terminal.
  child.argv = {"script", "-q", "-e", "-c", TALVEX_BINARY, "/dev/null"};
  ASSERT_EQ(RunChildWithin(child, std::chrono::seconds(30)), 0);
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"),
            CrLf({Rec("TOOL.ZIP        1,000  01-02-93  Own text", 76, "UNC")}));
}

// Two runs started at once from one folder share its FILE_ID.DIZ: each archive still gets its
// own text.
TEST_F(GetDizTest, RunsSharingTheFolderTakeTurnsWithFileIdDiz) {
  fs::create_directories(folder / "work");
  ASSERT_EQ(RunIn(folder / "work", {"sh", "-c",
                                    "for run in A B; do for i in $(seq 10 69); do "
                                    "printf 'Text of %s%s\\r\\n' $run $i > FILE_ID.DIZ && "
                                    "zip -q ../$run$i.ZIP FILE_ID.DIZ || exit 1; done; done"}),
            0);
  fs::remove_all(folder / "work");
  std::vector<pid_t> runs;
  for (const std::string run : {"A", "B"}) {
    std::string listing;
    for (int i = 10; i < 70; ++i) {
      listing += run + std::to_string(i) + ".ZIP         1,000  01-02-93  Own text\r\n";
    }
    WriteFile(folder / (run + ".LST"), listing);
    fs::create_directory(folder / run);
    WriteFile(folder / (run + ".CFG"), CrLf({"/STARTDIR=" + run + ".LST /NEWDIR=" + run +
                                             "\\NEW.DIR /NEWLEN=76 /BATCH " + "/STARTUSEDIZ"}));
    Child child;
    child.folder = folder.Path();
    child.argv = {TALVEX_BINARY, run + ".CFG"};
    child.before_exec = [] { alarm(120); };
    runs.push_back(StartChild(child));
  }
  for (pid_t pid : runs) EXPECT_EQ(WaitChild(pid), 0);
  for (const std::string run : {"A", "B"}) {
    std::string expected;
    for (int i = 10; i < 70; ++i) {
      const std::string name = run + std::to_string(i);
      expected += Rec(name + ".ZIP         1,000  01-02-93  Text of " + name, 76, "UNC") + "\r\n";
    }
    EXPECT_EQ(ReadFile(folder / (run + "/NEW.DIR")), expected) << run;
  }
}

}  // namespace

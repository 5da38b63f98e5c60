// FILE_ID.DIZ read out of real archives, end to end: archives made at test time with zip and
// bsdtar, the shipped GETDIZ.BAT, and the real program with and without /BUILTINDIZ.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "support/program.h"
#include "support/rig.h"

namespace fs = std::filesystem;

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

int RunIn(const fs::path& folder, std::vector<std::string> argv) {
  Child child;
  child.folder = folder;
  child.argv = std::move(argv);
  return RunChild(child);
}

int Shell(const fs::path& folder, const std::string& command) {
  return RunIn(folder, {"sh", "-c", command});
}

// Makes `archive` in `folder` with zip from the members; `options` go to zip.
void MakeZip(const fs::path& folder, const std::string& archive, const Members& members,
             const std::string& options = "") {
  const fs::path work = folder / "zip-work";
  fs::remove_all(work);
  std::vector<std::string> argv = {"sh", "-c", "zip -q " + options + " \"$0\" \"$@\"",
                                   folder / archive};
  for (const auto& [name, text] : members) {
    fs::create_directories((work / name).parent_path());
    WriteFile(work / name, text);
    argv.push_back(name);
  }
  ASSERT_EQ(RunIn(work, argv), 0) << archive;
  fs::remove_all(work);
}

// Replaces every `from` in the file by `to` of the same length.
void Patch(const fs::path& file, const std::string& from, const std::string& to) {
  std::string bytes = ReadFile(file);
  for (std::string::size_type at; (at = bytes.find(from)) != std::string::npos;) {
    bytes.replace(at, from.size(), to);
  }
  WriteFile(file, bytes);
}

class BuiltInDizTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("/", "command -v zip && command -v unzip && command -v bsdtar") != 0) {
      GTEST_SKIP() << "zip, unzip or bsdtar is not installed";
    }
    fs::copy_file(fs::path(TALVEX_SOURCE_DIR) / "examples" / "GETDIZ.BAT", folder / "SHIPPED.SH");
  }
  // GETDIZ.BAT notes each archive it is run for, then hands over to the shipped script.
  void UseLoggingShippedScript() {
    WriteFile(folder / "GETDIZ.BAT",
              "printf '%s\\n' \"$1\" >> runs.log\nexec sh ./SHIPPED.SH \"$1\"\n");
  }
  int Talvex(const std::string& config, rusage* usage = nullptr) {
    WriteFile(folder / "TALVEX.CFG", config);
    Child child;
    child.folder = folder.Path();
    child.before_exec = [] { alarm(60); };  // a run that hangs fails instead
    const pid_t pid = StartChild(child);
    int status = 0;
    rusage ignored;
    while (wait4(pid, &status, 0, usage ? usage : &ignored) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  std::string Log() { return ReadFile(folder / "runs.log"); }

  ScratchFolder folder;
};

std::string Listing(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += Rec(name, 16) + "1,000  01-02-93  Own text\r\n";
  return text;
}

TEST_F(BuiltInDizTest, GivesWhatTheShippedGetDizGives) {
  std::string long_text;
  for (int i = 10; i < 40; ++i) {
    long_text += "Line " + std::to_string(i) + " of a description that fills most of a line\r\n";
  }
  struct Archive {
    std::string name;  // as listed; on disk in lower case
    Members members;
    std::string options;
  };
  const std::vector<Archive> archives = {
      {"STORED.ZIP", {{"README.TXT", "r"}, {"FILE_ID.DIZ", "Stored text\r\nline two\r\n"}}, "-0"},
      {"DEFLATE.ZIP", {{"file_id.diz", "Deflated lower-case member\r\n"}}, "-9"},
      {"BZIP2.ZIP", {{"File_Id.Diz", "Bzip2 text"}}, "-Z bzip2"},
      {"SUBDIR.ZIP", {{"DOCS/FILE_ID.DIZ", "Deeper"}}, ""},
      {"ABSENT.ZIP", {{"README.TXT", "No description"}}, ""},
      {"EMPTY.ZIP", {{"FILE_ID.DIZ", ""}}, ""},
      {"BLANKS.ZIP", {{"FILE_ID.DIZ", "   \r\n  \r\n"}}, ""},
      {"CTRLZ.ZIP",
       {{"FILE_ID.DIZ",
         "Before the end\x1a"
         "SAUCE00 record"}},
       ""},
      {"LFONLY.ZIP", {{"FILE_ID.DIZ", "Unix\nwritten\ntext\n"}}, ""},
      {"CRLF.ZIP", {{"FILE_ID.DIZ", "DOS\r\nwritten\r\n"}}, ""},
      {"LONG.ZIP", {{"FILE_ID.DIZ", long_text}}, ""},
      {"ZIP64.ZIP", {{"FILE_ID.DIZ", "Zip64 text"}}, "-fz"},
      {"DAMAGED.ZIP", {{"FILE_ID.DIZ", std::string(5000, 'd') + "amaged"}}, ""},
      {"FF.ZIP",
       {{"FILE_ID.DIZ",
         "X\xff\xff"
         "FREEMONY.EXE  999,999  01-01-99  F"}},
       ""},
      {"A$`&'(B).ZIP", {{"File_Id.Diz", "Odd name"}}, ""},
      // Two members of the name (the second renamed below): the first is the description.
      {"TWICE.ZIP", {{"FILE_ID.DIZ", "First of two"}, {"FILE_ID.DIY", "Second of two"}}, ""},
  };
  std::vector<std::string> names;
  for (const Archive& a : archives) {
    std::string lower = a.name;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    MakeZip(folder.Path(), lower, a.members, a.options);
    names.push_back(a.name);
  }
  const std::string damaged = ReadFile(folder / "damaged.zip");
  WriteFile(folder / "damaged.zip", damaged.substr(0, damaged.size() - 30));
  Patch(folder / "twice.zip", "FILE_ID.DIY", "FILE_ID.DIZ");
  // A link member is no description: unzip would give the path it points to.
  fs::create_directory(folder / "link-work");
  ASSERT_EQ(Shell(folder / "link-work",
                  "ln -s LINKED-PATH FILE_ID.DIZ && zip -q -y ../link.zip FILE_ID.DIZ"),
            0);
  fs::remove_all(folder / "link-work");
  names.push_back("LINK.ZIP");
  names.push_back("MISSING.ZIP");
  WriteFile(folder / "S.DIR", Listing(names));
  UseLoggingShippedScript();

  const std::string options = "/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ";
  ASSERT_EQ(Talvex(options + " /NEWDIR=GETDIZ.DIR\r\n"), 0);
  const std::string through_getdiz = ReadFile(folder / "GETDIZ.DIR");
  EXPECT_EQ(Log(),
            "stored.zip\ndeflate.zip\nbzip2.zip\nsubdir.zip\nabsent.zip\nempty.zip\n"
            "blanks.zip\nctrlz.zip\nlfonly.zip\ncrlf.zip\nlong.zip\nzip64.zip\n"
            "damaged.zip\nff.zip\na$`&'(b).zip\ntwice.zip\nlink.zip\n");
  fs::remove(folder / "runs.log");
  fs::remove(folder / "FILE_ID.DIZ");

  ASSERT_EQ(Talvex(options + " /BUILTINDIZ /NEWDIR=BUILTIN.DIR\r\n"), 0);
  EXPECT_EQ(ReadFile(folder / "BUILTIN.DIR"), through_getdiz);
  // Only the archive the library cannot read went to GETDIZ.BAT.
  EXPECT_EQ(Log(), "damaged.zip\n");
  // The texts did arrive (the comparison alone would pass if neither path read anything).
  for (const char* text : {"Stored text line two", "Deflated lower-case member", "Bzip2 text",
                           "Before the end ", "Unix written text", "DOS written", "Line 39",
                           "Zip64 text", "X  FREEMONY.EXE", "Odd name", "First of two"}) {
    EXPECT_NE(through_getdiz.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(through_getdiz.find("SAUCE"), std::string::npos);
  EXPECT_EQ(through_getdiz.find("Second of two"), std::string::npos);
  EXPECT_EQ(through_getdiz.find("LINKED-PATH"), std::string::npos);
  EXPECT_EQ(through_getdiz.find("\xff\xff"), std::string::npos);
}

TEST_F(BuiltInDizTest, ArchivesTheLibraryRefusesGoToGetDiz) {
  MakeZip(folder.Path(), "good.zip", {{"FILE_ID.DIZ", "Read by the program"}}, "-0");
  MakeZip(folder.Path(), "implode.zip", {{"FILE_ID.DIZ", "Stored but marked imploded"}}, "-0");
  std::string bytes = ReadFile(folder / "implode.zip");
  // The method fields of the local and the central header say Implode (6).
  bytes[bytes.find("PK\x03\x04") + 8] = 6;
  bytes[bytes.find("PK\x01\x02") + 10] = 6;
  WriteFile(folder / "implode.zip", bytes);
  WriteFile(folder / "GETDIZ.BAT",
            "printf '%s\\n' \"$1\" >> runs.log\nprintf 'From the fallback' > FILE_ID.DIZ\n");
  WriteFile(folder / "S.DIR", Listing({"GOOD.ZIP", "IMPLODE.ZIP"}));
  ASSERT_EQ(Talvex("/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ /BUILTINDIZ\r\n"), 0);
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"),
            CrLf({Rec("GOOD.ZIP        1,000  01-02-93  Read by the program", 76, "UNC"),
                  Rec("IMPLODE.ZIP     1,000  01-02-93  From the fallback", 76, "UNC")}));
  EXPECT_EQ(Log(), "implode.zip\n");
}

// A 1 GB FILE_ID.DIZ of blanks packed into about 1 MB, made once for the tests below.
class ZipBomb {
 public:
  static const fs::path& Path() {
    static ZipBomb bomb;
    return bomb.path_;
  }

 private:
  ZipBomb() {
    path_ = folder_ / "bomb.zip";
    const std::string script =
        "mkfifo FILE_ID.DIZ && (head -c 1073741824 /dev/zero | tr '\\000' ' ' > FILE_ID.DIZ &) "
        "&& zip -q -FI bomb.zip FILE_ID.DIZ && rm FILE_ID.DIZ";
    if (Shell(folder_.Path(), script) != 0) path_.clear();
  }
  ScratchFolder folder_;
  fs::path path_;
};

TEST_F(BuiltInDizTest, HostileArchivesAreReadBoundedAndNothingIsWritten) {
  ASSERT_FALSE(ZipBomb::Path().empty());
  fs::copy_file(ZipBomb::Path(), folder / "bomb.zip");
  // The bomb's packed data is damaged three quarters in: a reader that unpacked all of the
  // gigabyte would meet the damage (or a wrong checksum at the end) and find the archive
  // unreadable, which would hand it to GETDIZ.BAT. One that stops at 1 MiB never gets there.
  {
    const auto size = fs::file_size(folder / "bomb.zip");
    std::fstream bomb(folder / "bomb.zip", std::ios::in | std::ios::out | std::ios::binary);
    bomb.seekp(static_cast<std::streamoff>(size / 4 * 3));
    const std::string damage(4096, '\xA5');
    bomb.write(damage.data(), static_cast<std::streamsize>(damage.size()));
    ASSERT_TRUE(bomb.good());
  }
  MakeZip(folder.Path(), "dotdot.zip", {{"xxxFILE_ID.DIZ", "Outside"}});
  Patch(folder / "dotdot.zip", "xxxFILE_ID.DIZ", "../FILE_ID.DIZ");
  MakeZip(folder.Path(), "rooted.zip", {{"xFILE_ID.DIZ", "Rooted"}});
  Patch(folder / "rooted.zip", "xFILE_ID.DIZ", "/FILE_ID.DIZ");
  MakeZip(folder.Path(), "absent.zip", {{"README.TXT", "No description"}});
  WriteFile(folder / "FILE_ID.DIZ", "Stale text");
  ASSERT_EQ(Shell(folder.Path(), "touch -d 2001-02-03 FILE_ID.DIZ"), 0);
  const auto stale_time = fs::last_write_time(folder / "FILE_ID.DIZ");
  UseLoggingShippedScript();
  WriteFile(folder / "S.DIR", Listing({"BOMB.ZIP", "DOTDOT.ZIP", "ROOTED.ZIP", "ABSENT.ZIP"}));

  rusage usage{};
  ASSERT_EQ(Talvex("/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ /BUILTINDIZ\r\n", &usage), 0);
  std::string own_descriptions;
  for (const char* name : {"BOMB.ZIP", "DOTDOT.ZIP", "ROOTED.ZIP", "ABSENT.ZIP"}) {
    own_descriptions += Rec(Rec(name, 16) + "1,000  01-02-93  Own text", 76, "UNC") + "\r\n";
  }
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), own_descriptions);
  // Keeping the whole gigabyte would take a gigabyte of memory.
  EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "KiB";
  // No process started: not even for the bomb, so its damaged part was never read.
  EXPECT_FALSE(fs::exists(folder / "runs.log"));
  EXPECT_EQ(ReadFile(folder / "FILE_ID.DIZ"), "Stale text");
  EXPECT_EQ(fs::last_write_time(folder / "FILE_ID.DIZ"), stale_time);
}

// The shipped GETDIZ.BAT run by itself on what an attacker can upload.
TEST_F(BuiltInDizTest, ShippedGetDizWritesNothingThroughALinkAndAtMostOneMiB) {
  ASSERT_FALSE(ZipBomb::Path().empty());
  fs::copy_file(ZipBomb::Path(), folder / "bomb.zip");
  MakeZip(folder.Path(), "plain.zip", {{"FILE_ID.DIZ", "Plain\ntext"}});
  fs::create_directory(folder / "area");
  struct Case {
    const char* name;
    const char* archive;
    bool dangling_link;
    std::size_t size;
    std::string text;  // empty: only the size is checked
  };
  const Case cases[] = {
      {"dangling link", "plain.zip", true, 11, "Plain\r\ntext"},
      {"zip bomb", "bomb.zip", false, 1048576, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path area = folder / "area";
    fs::remove(area / "FILE_ID.DIZ");
    fs::remove(folder / "victim");
    if (c.dangling_link) fs::create_symlink(folder / "victim", area / "file_id.diz");
    ASSERT_EQ(RunIn(area, {"sh", folder / "SHIPPED.SH", folder / c.archive}), 0);
    EXPECT_FALSE(fs::exists(folder / "victim"));
    EXPECT_FALSE(fs::is_symlink(area / "file_id.diz"));
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(area / "FILE_ID.DIZ")));
    EXPECT_EQ(fs::file_size(area / "FILE_ID.DIZ"), c.size);
    if (!c.text.empty()) {
      EXPECT_EQ(ReadFile(area / "FILE_ID.DIZ"), c.text);
    }
    // Only FILE_ID.DIZ is left: no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(area), fs::directory_iterator()), 1);
  }
}

}  // namespace

// The scan of an upload folder as a run's start source, run whole on in-memory files: what is
// taken and how it reads, what the target lists already, and a target line never lost.

#include "run/scan_run.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/ascii_case.h"
#include "support/fixed_zone.h"
#include "support/rig.h"

namespace {

constexpr std::int64_t Ns = 1'000'000'000;
constexpr std::int64_t March5th2024 = 1709596800;  // 03-05-24 00:00 UTC
constexpr std::int64_t Dec31st2023 = 1704024000;   // 12-31-23 12:00 UTC
constexpr std::int64_t July4th1999 = 931046400;    // 07-04-99 00:00 UTC

// An entry line of 79 characters as a scan writes it: the size ends at column 21.
std::string Entry(const std::string& name, const std::string& size, const std::string& date,
                  const std::string& desc = "") {
  std::string line = name;
  line.resize(21 - size.size(), ' ');
  return Rec(line + size + "  " + date + "  " + desc, 79, "UNC");
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class ScanRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto file = [this](const std::string& name, const std::string& text, std::int64_t time) {
      rig.files.Files["UP\\" + name] = text;
      rig.files.ModifiedNs["UP\\" + name] = time * Ns;
    };
    file("A.ZIP", "zip-a", March5th2024);
    file("B.ZIP", "zip-b!!", July4th1999);
    file("c.txt", "abc", March5th2024);
    file("BIG.ARC", "", Dec31st2023);
    rig.files.ListedSizes["UP\\BIG.ARC"] = 1234567;
    file(".hidden", "h", March5th2024);
    file("FILE_ID.DIZ", "stray", March5th2024);
    file("files.bbs", "listing", March5th2024);
    file("SUB\\X.ZIP", "in a sub-folder", March5th2024);
    file("bad name.zip", "b", March5th2024);
    file("LONGERNAME12.ZIP", "l", March5th2024);
    file("FIFO", "", March5th2024);
    rig.files.NotRegular.insert("UP\\FIFO");
    rig.archives.Answers["UP\\A.ZIP"] = {MemberRead::Taken, "Text of A\r\n"};
    rig.archives.Answers["UP\\B.ZIP"] = {MemberRead::Absent, ""};
    rig.archives.NewestTimes["UP\\B.ZIP"] = 1000000000;  // 09-09-01
  }
  int Run(const std::string& config) {
    rig.files.Files["T.CFG"] = config + "\r\n";
    return rig.Run("T.CFG");
  }

  Rig rig;
  const FixedZone zone_{"UTC0"};  // dates of the files as UTC
};

TEST_F(ScanRunTest, FilesOfTheFolderBecomeEntries) {
  struct Case {
    const char* what;
    std::string options;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // Dates compare as written: 99 after 24; c.txt after A.ZIP of the same date by name.
      {"date order",
       "",
       {Entry("BIG.ARC", "1,234,567", "12-31-23"), Entry("A.ZIP", "5", "03-05-24"),
        Entry("c.txt", "3", "03-05-24"), Entry("B.ZIP", "7", "07-04-99")}},
      {"date order with a century",
       "/CENTURY=80",
       {Entry("B.ZIP", "7", "07-04-99"), Entry("BIG.ARC", "1,234,567", "12-31-23"),
        Entry("A.ZIP", "5", "03-05-24"), Entry("c.txt", "3", "03-05-24")}},
      {"masks in name order",
       "/SCANMASK=*.zip, C.* /TARGETSORTEDBYNAME",
       {Entry("A.ZIP", "5", "03-05-24"), Entry("B.ZIP", "7", "07-04-99"),
        Entry("c.txt", "3", "03-05-24")}},
      {"added description and category",
       "/SCANMASK=B.ZIP /ADDCAT=NEW\r\n/ADDDESC=Uploaded today",
       {Rec(Entry("B.ZIP", "7", "07-04-99", "Uploaded today").substr(0, 76), 79, "NEW")}},
      {"descriptions from the archives, else the added one",
       "/SCANMASK=*.ZIP /STARTUSEDIZ /BUILTINDIZ\r\n/ADDDESC=None",
       {Entry("A.ZIP", "5", "03-05-24", "Text of A"), Entry("B.ZIP", "7", "07-04-99", "None")}},
      {"newest member time",
       "/SCANMASK=*.ZIP /SCANDATE=NEWEST",
       {Entry("B.ZIP", "7", "09-09-01"), Entry("A.ZIP", "5", "03-05-24")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.files.Files.erase("NEW.DIR");
    ASSERT_EQ(Run("/SCANDIR=UP /NEWDIR=NEW.DIR /NEWLEN=79 /BATCH " + c.options), 0) << rig.err;
    EXPECT_EQ(rig.File("NEW.DIR"), Lines(c.lines));
  }
}

TEST_F(ScanRunTest, NamesLeftOutAreCountedAndReported) {
  ASSERT_EQ(Run("/SCANDIR=UP /NEWDIR=NEW.DIR /NEWLEN=79 /BATCH /REPORT=R.TXT"), 0);
  EXPECT_NE(rig.out.find("\n 2  lines excluded because of invalid chars in names\n"),
            std::string::npos)
      << rig.out;
  const std::string& report = rig.File("R.TXT");
  for (const char* line :
       {"  scan UP: 4 files taken: 4 new, 0 listed, 0 updated; 0 target entries dropped\r\n",
        "  scan: \"bad name.zip\" left out: blank in name\r\n",
        "  scan: \"LONGERNAME12.ZIP\" left out: longer than 12 characters\r\n",
        "  scan: \"FIFO\" left out: not a regular file\r\n", "  scan: \"c.txt\" new\r\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << report;
  }
  EXPECT_EQ(report.find("hidden"), std::string::npos) << report;
}

// A master in date order: GONE.ZIP is no longer on disk, B.ZIP was listed with another size,
// A.ZIP as it is; each of the first two has an extended line before it.
const std::string Master =
    Lines({Rec("  about GONE", 79, "---"), Entry("GONE.ZIP", "10", "01-01-20", "Gone"),
           Entry("A.ZIP", "5", "03-05-24", "Old A"), Rec("  about the old B", 79, "---"),
           Entry("B.ZIP", "3", "07-04-99", "Old B")});

TEST_F(ScanRunTest, ListedStaysUpdatedReplacesMissingGoes) {
  rig.files.Files["MASTER.DIR"] = Master;
  const std::string config =
      "/SCANDIR=UP /MERGETO=MASTER.DIR /NEWDIR=MASTER.DIR /BATCH /REPORT=R.TXT "
      "/UPDATECHANGED /DROPMISSING";
  ASSERT_EQ(Run(config), 0) << rig.err;
  const std::string once =
      Lines({Entry("BIG.ARC", "1,234,567", "12-31-23"), Entry("c.txt", "3", "03-05-24"),
             Entry("A.ZIP", "5", "03-05-24", "Old A"), Entry("B.ZIP", "7", "07-04-99")});
  EXPECT_EQ(rig.File("MASTER.DIR"), once);
  const std::string report = rig.File("R.TXT");
  for (const char* line : {"  scan: \"A.ZIP\" listed already\r\n", "  scan: \"B.ZIP\" updated\r\n",
                           "  scan: MASTER.DIR:2 \"GONE.ZIP\" dropped, not in UP\r\n",
                           "  scan: MASTER.DIR:5 \"B.ZIP\" replaced: size now 7\r\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << report;
  }
  // The nightly scan run again adds nothing.
  ASSERT_EQ(Run(config), 0) << rig.err;
  EXPECT_EQ(rig.File("MASTER.DIR"), once);

  // Without /UPDATECHANGED and /DROPMISSING the master's entries all stay as they are.
  rig.files.Files["MASTER.DIR"] = Master;
  ASSERT_EQ(Run("/SCANDIR=UP /MERGETO=MASTER.DIR /NEWDIR=NEW.DIR /BATCH"), 0) << rig.err;
  EXPECT_EQ(rig.File("NEW.DIR"),
            Lines({Rec("  about GONE", 79, "---"), Entry("GONE.ZIP", "10", "01-01-20", "Gone"),
                   Entry("BIG.ARC", "1,234,567", "12-31-23"), Entry("c.txt", "3", "03-05-24"),
                   Entry("A.ZIP", "5", "03-05-24", "Old A"), Rec("  about the old B", 79, "---"),
                   Entry("B.ZIP", "3", "07-04-99", "Old B")}));
}

TEST_F(ScanRunTest, NewOnlyLeavesOutListedStartEntries) {
  rig.files.Files["MASTER.DIR"] = Master;
  rig.files.Files["S.DIR"] = Lines(
      {Entry("a.zip", "5", "03-05-24", "Again"), Entry("NEW.ZIP", "9", "03-05-24", "New one")});
  ASSERT_EQ(Run("/STARTDIR=S.DIR /STARTISEKD /MERGETO=MASTER.DIR /NEWDIR=NEW.DIR /BATCH /NEWONLY"),
            0)
      << rig.err;
  const std::string written = rig.File("NEW.DIR");
  EXPECT_EQ(written.find("Again"), std::string::npos) << written;
  EXPECT_NE(written.find("New one"), std::string::npos) << written;
}

TEST_F(ScanRunTest, DropMissingRefusesToEmptyAMaster) {
  rig.files.Folders.insert("EMPTY");
  rig.files.Files["MASTER.DIR"] = Master;
  rig.files.Files["ELSEWHERE\\A.ZIP"] = "zip-a";  // holds one of the master's three entries
  for (const char* folder : {"EMPTY", "ELSEWHERE"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(Run(std::string("/SCANDIR=") + folder +
                  " /MERGETO=MASTER.DIR /NEWDIR=MASTER.DIR /BATCH /DROPMISSING"),
              1);
    EXPECT_EQ(rig.File("MASTER.DIR"), Master);
    EXPECT_NE(rig.err.find("Error /DROPMISSING\n"), std::string::npos) << rig.err;
    EXPECT_NE(rig.err.find("Aborting..."), std::string::npos) << rig.err;
    rig.err.clear();
  }
}

TEST_F(ScanRunTest, FolderThatCannotBeListedIsTheUsualOpenFailure) {
  rig.files.Files["MASTER.DIR"] = Master;
  EXPECT_EQ(Run("/SCANDIR=NOWHERE /MERGETO=MASTER.DIR /NEWDIR=MASTER.DIR /BATCH"), 1);
  EXPECT_NE(rig.err.find("Error 53 \n Unable to open ScanDir folder NOWHERE\n"), std::string::npos)
      << rig.err;
  EXPECT_EQ(rig.File("MASTER.DIR"), Master);
}

// Whatever the folder and the master hold, a scan loses no line of the master but those of
// entries /DROPMISSING drops (whose file is not in the folder) or /UPDATECHANGED replaces
// (whose file is listed with another size).
TEST_F(ScanRunTest, NeverLosesATargetLine) {
  std::mt19937 random(24);
  const std::vector<std::string> names = {"A.ZIP", "b.zip", "C.ZIP", "D.7Z", "E.TXT", "F"};
  auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    rig.files.Files.clear();
    rig.files.ModifiedNs.clear();
    rig.files.Folders = {"SCAN"};
    std::map<std::string, std::string> on_disk;  // upper-case name: size text
    for (const std::string& name : names) {
      if (pick(2) == 0) continue;
      const std::string bytes(static_cast<std::size_t>(pick(3)), 'x');
      rig.files.Files["SCAN\\" + name] = bytes;
      std::string upper = name;
      UpperCase(upper);
      on_disk[upper] = std::to_string(bytes.size());
    }
    std::vector<std::string> master;
    for (int k = pick(8); k > 0; --k) {
      if (pick(3) == 0) master.push_back(Rec("  extended", 79, "---"));
      if (pick(5) == 0) master.push_back(Rec("* a comment", 79));
      std::string name = names[static_cast<std::size_t>(pick(6))];
      UpperCase(name);
      const std::string date =
          "0" + std::to_string(1 + pick(9)) + "-01-9" + std::to_string(pick(10));
      master.push_back(Entry(name, std::to_string(pick(3)), date, "listed"));
    }
    if (pick(4) == 0) master.push_back(Rec("  trailing", 79, "---"));
    rig.files.Files["MASTER.DIR"] = Lines(master);
    const bool update = pick(2) == 0;
    const bool drop = pick(2) == 0;
    const int status = Run(std::string("/SCANDIR=SCAN /MERGETO=MASTER.DIR /NEWDIR=NEW.DIR ") +
                           "/NEWLEN=79 /BATCH" + (update ? " /UPDATECHANGED" : "") +
                           (drop ? " /DROPMISSING" : ""));
    if (status == 1) {
      ASSERT_TRUE(drop) << rig.err;  // the guard: nothing written
      EXPECT_EQ(rig.files.Files.count("NEW.DIR"), 0u);
      continue;
    }
    ASSERT_EQ(status, 0) << rig.err;
    // The master's lines stand in the new directory in their order, but for entries that may
    // go and the extended lines before them.
    const std::vector<std::string> written = SplitLines(rig.File("NEW.DIR"), "\r\n");
    std::size_t at = 0;
    std::vector<std::string> pending;  // extended lines before the next entry
    for (const std::string& line : master) {
      if (line.rfind("  ", 0) == 0 && line.find("trailing") == std::string::npos) {
        pending.push_back(line);
        continue;
      }
      bool may_go = false;
      if (line.rfind("* ", 0) != 0 && line.find("trailing") == std::string::npos) {
        const std::string name = line.substr(0, line.find(' '));
        const auto found = on_disk.find(name);
        may_go = (drop && found == on_disk.end()) ||
                 (update && found != on_disk.end() &&
                  line.substr(0, 21).find(" " + found->second) == std::string::npos);
      }
      pending.push_back(line);
      // Lines that may go are not looked for: an equal line further on is another's.
      for (const std::string& kept : may_go ? std::vector<std::string>() : pending) {
        const auto next = std::find(written.begin() + static_cast<long>(at), written.end(), kept);
        ASSERT_NE(next, written.end()) << "lost: " << kept << "\nfrom\n"
                                       << Lines(master) << "into\n"
                                       << rig.File("NEW.DIR");
        at = static_cast<std::size_t>(next - written.begin()) + 1;
      }
      pending.clear();
    }
  }
}

}  // namespace

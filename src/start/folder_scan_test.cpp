/*
 * Tests FolderScan against an in-memory file system in a fixed UTC zone. The File helper puts each
 * entry under "UP/" with a size and a day offset, and Taken and LeftOut render results as text
 * lines. Together the tests check each skip reason, both sort orders, a date callback, the
 * clearing of state after a listing failure, a random listing in which every entry must come out
 * exactly once, and the memory used per file.
 */
#include "start/folder_scan.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "support/fixed_zone.h"
#include "support/memory_file_system.h"

namespace {

constexpr std::int64_t Day = 86400;
constexpr std::int64_t Jan2nd2026 = 1767312000;  // 2026-01-02 00:00 UTC

class FolderScanTest : public testing::Test {
 protected:
  // A file in the folder, `size` bytes long, modified `days` after 2 Jan 2026.
  void File(const std::string& name, std::uint64_t size = 1, std::int64_t days = 0) {
    // The one-byte content only makes the file exist; the listed size and time are set separately,
    // so a file can report 123456789 bytes.
    files_.Files["UP/" + name] = "x";
    files_.ListedSizes["UP/" + name] = size;
    // File("FOO.ZIP", 1234, 3) is dated 2026-01-05 and is rendered "01-05-26".
    files_.ModifiedNs["UP/" + name] = (Jan2nd2026 + days * Day) * 1'000'000'000;
  }
  // The taken files as "NAME size date" in the order handed out.
  static std::vector<std::string> Taken(FolderScan& scan) {
    std::vector<std::string> taken;
    ScannedFile file;
    while (scan.Next(file)) {
      taken.push_back(file.Name + " " + std::to_string(file.Size) + " " +
                      EkdDate(static_cast<std::time_t>(file.Modified)));
    }
    return taken;
  }
  static std::vector<std::string> LeftOut(const FolderScan& scan) {
    std::vector<std::string> left_out;
    scan.ForEachLeftOut([&](const LeftOutFile& file) {
      left_out.push_back(std::string(file.Name) + ": " + ScanSkipText(file.Why) +
                         (file.Why == ScanSkip::BadName
                              ? std::string(": ") + ScanNameFaultText(file.NameFault)
                              : ""));
    });
    return left_out;
  }

  MemoryFileSystem files_;
  const FixedZone zone_{"UTC0"};  // dates of the files as UTC
};

TEST_F(FolderScanTest, TakesPlainFilesAndNamesWhyTheRestIsLeftOut) {
  File("FOO.ZIP", 1234, 3);
  File("bar.7z", 10, 1);
  File("NOTE.TXT");
  File("FILE_ID.DIZ");
  File("files.bbs");
  File(".hidden");
  File(".MASTER.DIR.123-0.tmp");
  // A path below UP makes UP/SUB a folder, and the scan reports only "SUB" because it does not
  // descend.
  File("SUB/INNER.ZIP");
  File("PIPE.ZIP");
  files_.NotRegular.insert("UP/PIPE.ZIP");
  File("MASTER.ZIP");  // the run's own file under an archive's name
  File("LONGNAME123.ZIP");
  File("A B.ZIP");
  File("A+B.ZIP");
  File("123456789.7Z");
  File("ABCDEFGH.ZIP", 123456789);  // its size would overwrite the name
  File("\x01.zip", 5, 2);
  files_.Folders.insert("UP/EMPTY");
  // Entries outside UP must not appear in the listing of UP.
  files_.Files["ELSEWHERE.ZIP"] = "x";
  files_.Files["UP2/OTHER.ZIP"] = "x";

  // The blank after the comma and the lowercase "bar.7z" being taken show that masks are read
  // loosely. MASTER.ZIP is known by its stamp, not its name.
  FolderScan scan(files_, "*.ZIP, *.7Z", {files_.Stamp("UP/MASTER.ZIP")});
  ASSERT_EQ(scan.List("UP"), 0);
  EXPECT_EQ(Taken(scan), (std::vector<std::string>{"FOO.ZIP 1234 01-05-26", "bar.7z 10 01-03-26"}));
  // The left-out entries come in unsigned byte order: "\x01" first, then ".", digits, uppercase,
  // and "files.bbs" last.
  EXPECT_EQ(LeftOut(scan),
            (std::vector<std::string>{
                "\x01.zip: not a valid name: control character in name",
                ".MASTER.DIR.123-0.tmp: a temporary file",
                ".hidden: hidden (name begins with \".\")",
                "123456789.7Z: not a valid name: more than 8 characters before the dot",
                "A B.ZIP: not a valid name: blank in name",
                "A+B.ZIP: not a valid name: bad character in name",
                "ABCDEFGH.ZIP: size does not fit beside the name",
                "EMPTY: a folder",
                "FILE_ID.DIZ: a listing or description file",
                "LONGNAME123.ZIP: not a valid name: longer than 12 characters",
                "MASTER.ZIP: a file of this run",
                "NOTE.TXT: matches no mask",
                "PIPE.ZIP: not a regular file",
                "SUB: a folder",
                "files.bbs: a listing or description file",
            }));
  // 2 taken plus 15 left out makes 17, one for each entry put directly in UP.
  EXPECT_EQ(scan.TakenCount(), 2u);
  EXPECT_EQ(scan.LeftOutCount(), 15u);
}

TEST_F(FolderScanTest, SortsByTheRunsKeyWithTiesByName) {
  File("B.ZIP", 1, 5);
  File("A.ZIP", 1, 5);
  // 400 days after 2 Jan 2026 is 6 Feb 2027, key "270206". D.ZIP's -2 days is 31 Dec 2025, key
  // "251231", which sorts first.
  File("C.ZIP", 1, 400);  // next year: "27" after "26"
  File("D.ZIP", 1, -2);   // the year before: "25"
  File("AB", 1, 1);
  // "AB", "AB!" and "\xe9.ZIP" share 01-03-26. The name field puts the blank of "AB" before '!',
  // and 0xE9, read unsigned, puts "\xe9.ZIP" after both.
  File("AB!", 1, 1);  // after "AB" in a name field filled with blanks
  File("\xe9.ZIP", 1, 1);
  // Empty masks take every name, even "AB" with no extension.
  FolderScan scan(files_, "", {});
  ASSERT_EQ(scan.List("UP"), 0);

  scan.Sort(ScanOrder::Date);
  EXPECT_EQ(Taken(scan),
            (std::vector<std::string>{"D.ZIP 1 12-31-25", "AB 1 01-03-26", "AB! 1 01-03-26",
                                      "\xe9.ZIP 1 01-03-26", "A.ZIP 1 01-07-26", "B.ZIP 1 01-07-26",
                                      "C.ZIP 1 02-06-27"}));
  scan.Sort(ScanOrder::Name);
  EXPECT_EQ(Taken(scan),
            (std::vector<std::string>{"A.ZIP 1 01-07-26", "AB 1 01-03-26", "AB! 1 01-03-26",
                                      "B.ZIP 1 01-07-26", "C.ZIP 1 02-06-27", "D.ZIP 1 12-31-25",
                                      "\xe9.ZIP 1 01-03-26"}));

  // A date given for each file (the newest member of an archive) is its date and its key.
  std::vector<std::string> asked;
  // C.ZIP is dated 400 days before 2 Jan 2026, which is 28 Nov 2024, so it now sorts first.
  scan.Sort(ScanOrder::Date, [&](const ScannedFile& file) {
    asked.push_back(file.Name);
    return file.Name == "C.ZIP" ? Jan2nd2026 - 400 * Day : file.Modified;
  });
  EXPECT_EQ(asked.size(), 7u);
  EXPECT_EQ(Taken(scan).front(), "C.ZIP 1 11-28-24");
}

TEST_F(FolderScanTest, AFolderThatCannotBeListedKeepsNothing) {
  File("A.ZIP");
  FolderScan scan(files_, "", {});
  ASSERT_EQ(scan.List("UP"), 0);
  // A failed listing after a good one must drop the earlier results, so the counts are zero and
  // Next gives nothing.
  EXPECT_EQ(scan.List("NOWHERE"), FileError::NotFound);
  EXPECT_EQ(scan.TakenCount() + scan.LeftOutCount(), 0u);
  ScannedFile file;
  EXPECT_FALSE(scan.Next(file));
  files_.OpenErrors["UP"] = FileError::PermissionDenied;
  EXPECT_EQ(scan.List("UP"), FileError::PermissionDenied);
  // An empty folder that exists is no failure.
  files_.Folders.insert("EMPTY");
  EXPECT_EQ(scan.List("EMPTY"), 0);
}

// Whatever the names, every entry comes out once: taken, or left out with a reason that holds.
TEST_F(FolderScanTest, NoEntryIsLostOrTakenAgainstTheRules) {
  std::uint64_t seed = 24;
  const auto random = [&seed](std::uint64_t below) {
    // A fixed seed makes each run list the same names; the upper bits are taken because the low
    // bits of such a generator repeat quickly.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return (seed >> 33) % below;
  };
  // Mostly characters a name may hold, now and then one it may not.
  const std::string good = "abzAZ09._-~\xff\x80";
  // The NUL is appended on its own because a literal ends at its first NUL.
  const std::string bad = std::string(" +*?,=;\x01") + '\0';
  std::multiset<std::string> listed;
  for (int i = 0; i < 2000; ++i) {
    std::string name;
    const std::uint64_t length = 1 + random(14);
    for (std::uint64_t j = 0; j < length; ++j) {
      // About one character in 40 comes from the bad set.
      name += random(40) == 0 ? bad[random(bad.size())] : good[random(good.size())];
    }
    // Duplicate names are skipped so the multiset of listed names matches the entries exactly.
    if (listed.count(name) != 0) continue;
    // One file in three may get up to a billion bytes, which sometimes leaves no room beside the
    // name.
    File(name, random(3) == 0 ? random(1'000'000'000) : random(100), random(100));
    listed.insert(name);
  }
  FolderScan scan(files_, "*.*,?", {});
  ASSERT_EQ(scan.List("UP"), 0);
  scan.Sort(ScanOrder::Name);
  std::multiset<std::string> seen;
  ScannedFile file;
  while (scan.Next(file)) {
    seen.insert(file.Name);
    std::string line;
    // Each taken file must pass every rule the scan applies, and its entry line must be buildable.
    EXPECT_TRUE(MakeScanEntryLine(file.Name, file.Size, file.Modified, "", line)) << file.Name;
    EXPECT_EQ(EkdNameFault(file.Name), ScanNameFault::None) << file.Name;
    EXPECT_EQ(NeverScannedName(file.Name), ScanSkip::Taken) << file.Name;
    EXPECT_TRUE(MatchesAnyMask(file.Name, "*.*,?")) << file.Name;
  }
  scan.ForEachLeftOut([&](const LeftOutFile& left) {
    seen.insert(std::string(left.Name));
    EXPECT_NE(left.Why, ScanSkip::Taken);
    // A name fault must be set exactly when the reason is BadName.
    EXPECT_EQ(left.Why == ScanSkip::BadName, left.NameFault != ScanNameFault::None);
  });
  // Every listed name must come out exactly once, taken or left out.
  EXPECT_EQ(seen, listed);
  // Both counts above 100 show the random mix reached both outcomes.
  EXPECT_GT(scan.TakenCount(), 100u);
  EXPECT_GT(scan.LeftOutCount(), 100u);
}

TEST_F(FolderScanTest, MemoryStaysWithinAFewDozenBytesAFile) {
  constexpr int Count = 100'000;
  for (int i = 0; i < Count; ++i) {
    // i % 1000 spreads the dates over about 1000 days, 2026 to 2028, all in one century, so the
    // default century of -1 keeps plain year order.
    File("F" + std::to_string(i) + ".ZIP", 0, i % 1000);
  }
  File("NOTE.TXT");
  FolderScan scan(files_, "*.ZIP", {});
  ASSERT_EQ(scan.List("UP"), 0);
  scan.Sort(ScanOrder::Date);
  ASSERT_EQ(scan.TakenCount(), static_cast<std::size_t>(Count));
  EXPECT_LE(scan.MemoryUse(), std::size_t{300} * Count);
  // Names of about 10 bytes and one record each: well under the limit, not just under it.
  EXPECT_LE(scan.MemoryUse(), std::size_t{60} * Count);
  const auto key = [](const ScannedFile& file) {
    const std::string date = EkdDate(static_cast<std::time_t>(file.Modified));
    // The key rebuilds YYMMDD from MM-DD-YY and appends the name. A strict increase checks the
    // date order, the tie order by name and that no file repeats.
    return date.substr(6) + date.substr(0, 2) + date.substr(3, 2) + file.Name;
  };
  ScannedFile file;
  std::string before;
  std::size_t handed = 0;
  while (scan.Next(file)) {
    ++handed;
    ASSERT_LT(before, key(file));
    before = key(file);
  }
  EXPECT_EQ(handed, static_cast<std::size_t>(Count));
}

}  // namespace

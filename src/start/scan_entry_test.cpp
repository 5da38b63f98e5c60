/*
 * Tests the scan rules table by table: each case pairs an input with its expected result, and a
 * failure is reported with the input that caused it. Dates are checked under a FixedZone built
 * from a POSIX zone string, so local time does not depend on the machine. The entry-line cases
 * also share one fixed time, so every expected line carries the same date.
 */
#include "start/scan_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fixed_zone.h"

namespace {

TEST(ScanEntryTest, NameCheckGivesTheFirstReason) {
  struct Case {
    std::string name;
    ScanNameFault expected;
  };
  // Each name gives the first check it fails: "LONG NAME OF A FILE.ZIP" also holds blanks yet is
  // TooLong, and "FOO.ZIP " shows that a trailing blank counts. Of the two names with byte 255,
  // only the first holds FoldMark and gives ControlByte.
  const Case cases[] = {
      {"FOO.ZIP", ScanNameFault::None},
      {"12345678.ZIP", ScanNameFault::None},  // dot at position 9
      {"ABCDEFGHIJKL", ScanNameFault::None},  // 12 without a dot
      {"A.B.C", ScanNameFault::None},
      {"\xe9t\xe9.zip", ScanNameFault::None},  // any other byte is a character
      {"ABCDEFGHIJKLM", ScanNameFault::TooLong},
      {"A B.ZIP", ScanNameFault::Blank},
      {"FOO.ZIP ", ScanNameFault::Blank},
      {"A+B.ZIP", ScanNameFault::BadChar},
      {"A\"B", ScanNameFault::BadChar},
      {"A\\B", ScanNameFault::BadChar},
      {"A,B", ScanNameFault::BadChar},
      {"A\nB.ZIP", ScanNameFault::ControlByte},
      {"A\rB", ScanNameFault::ControlByte},
      {std::string("A\0B", 3), ScanNameFault::ControlByte},
      {"A\xff\xff.ZIP", ScanNameFault::ControlByte},
      {"\xff"
       "A\xff.ZIP",
       ScanNameFault::None},
      {".ZIP", ScanNameFault::LeadingDot},
      {"123456789.ZI", ScanNameFault::LateDot},  // dot at position 10
      {"LONG NAME OF A FILE.ZIP", ScanNameFault::TooLong},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EkdNameFault(c.name), c.expected) << c.name;
  }
}

TEST(ScanEntryTest, ListingHiddenAndTemporaryNamesAreNeverScanned) {
  struct Case {
    std::string name;
    ScanSkip expected;
  };
  // A dot-name counts as temporary only with the ".TMP" suffix in any case. "FILE_ID.DIZ.BAK" has
  // the wrong length for the GETDIZ.BAT pattern. "FILES.BBS.ZIP" and "XFILE_ID.DIZ" show that
  // listing names must match whole.
  const Case cases[] = {
      {"FILE_ID.DIZ", ScanSkip::ListingFile},
      {"file_id.diz", ScanSkip::ListingFile},
      {"Desc.Sdi", ScanSkip::ListingFile},
      {"FILE_ID.ANS", ScanSkip::ListingFile},
      {"files.bbs", ScanSkip::ListingFile},
      {"DESCRIPT.ION", ScanSkip::ListingFile},
      {".hidden", ScanSkip::Hidden},
      {".", ScanSkip::Hidden},
      {".MASTER.DIR.a1B2c3.tmp", ScanSkip::TemporaryFile},
      {".MASTER.DIR.123-0.TMP", ScanSkip::TemporaryFile},
      {"FILE_ID.DIZ.x8YzQ1", ScanSkip::TemporaryFile},
      {"FILE_ID.DIZ.BAK", ScanSkip::Taken},
      {"FILES.BBS.ZIP", ScanSkip::Taken},
      {"XFILE_ID.DIZ", ScanSkip::Taken},
      {"FOO.ZIP", ScanSkip::Taken},
      {"FILE_ID.D\xc9Z", ScanSkip::Taken},  // only a..z fold
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NeverScannedName(c.name), c.expected) << c.name;
  }
}

TEST(ScanEntryTest, MasksMatchWithWildcardsAndFoldOnlyAToZ) {
  struct Case {
    std::string name;
    std::string masks;
    bool expected;
  };
  // "FOO.ZIP.BAK" fails "*.ZIP" because the mask must reach the end of the name, while ".ZIP"
  // passes because "*" takes an empty run. "ABABAB.TXT" fails "*AB*AC*" because no "AC" follows an
  // "AB". "?" takes byte 233, which "\xc9" does not equal, and brackets are plain characters.
  const Case cases[] = {
      {"FOO.ZIP", "*.ZIP,*.7Z", true},
      {"foo.zip", "*.ZIP", true},
      {"FOO.7z", "*.ZIP, *.7Z ", true},
      {"FOO.ARJ", "*.ZIP,*.7Z", false},
      {"FOO.ZIP.BAK", "*.ZIP", false},
      {"ZIP", "*.ZIP", false},
      {".ZIP", "*.ZIP", true},
      {"FOO.ZIP", "", true},
      {"FOO.ZIP", " , ,", true},  // no mask at all
      {"FOO.ZIP", "F?O.*", true},
      {"FO.ZIP", "F?O.*", false},
      {"ABABAC.TXT", "*AB*AC*", true},
      {"ABABAB.TXT", "*AB*AC*", false},
      {"A.B", "*?*", true},
      {"", "*", true},
      {"", "?", false},
      {"\xe9.ZIP", "\xc9.ZIP", false},
      {"\xe9.ZIP", "?.ZIP", true},
      {"[A].ZIP", "[A]*", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesAnyMask(c.name, c.masks), c.expected) << c.name << " / " << c.masks;
  }
}

TEST(ScanEntryTest, SizesGetThousandsCommas) {
  // The largest uint64 checks that the comma rule holds over all twenty digits.
  const std::pair<std::uint64_t, std::string> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {18446744073709551615ull, "18,446,744,073,709,551,615"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(SizeWithCommas(size), text);
}

TEST(ScanEntryTest, DatesAreLocal) {
  // In a POSIX zone string, "XST5" is five hours west of UTC.
  const FixedZone zone("XST5");  // five hours behind UTC
  // Time 0 is midnight UTC, which is evening of the previous local day here, hence year 69.
  EXPECT_EQ(EkdDate(0), "12-31-69");
  EXPECT_EQ(EkdDate(5 * 3600), "01-01-70");
  EXPECT_EQ(EkdDate(946684800 + 5 * 3600), "01-01-00");  // 2000-01-01 05:00 UTC
  // Midnight UTC again falls on the previous local day.
  EXPECT_EQ(EkdDate(1786665600), "08-13-26");            // 2026-08-14 00:00 UTC
}

TEST(ScanEntryTest, EntryLineHoldsTheFieldsAtTheirColumns) {
  // Under UTC0 the one time used below gives the same date in every expected line.
  const FixedZone zone("UTC0");
  struct Case {
    std::string name;
    std::uint64_t size;
    std::string description;
    std::string expected;  // empty when no line can be made
  };
  // Each case varies only the room before the size ending at column 21: a 7-character name has
  // room for commas, a 12-character name leaves 8 bytes, so 12345678 loses its commas and
  // 123456789 cannot be written.
  const Case cases[] = {
      {"FOO.ZIP", 1234, "A fine tool", "FOO.ZIP         1,234  08-14-26  A fine tool"},
      {"A.B", 0, "", "A.B                 0  08-14-26  "},
      {"ABCDEFG.ZIP", 1234567, "x", "ABCDEFG.ZIP 1,234,567  08-14-26  x"},
      {"ABCDEFGH.ZIP", 12345678, "", "ABCDEFGH.ZIP 12345678  08-14-26  "},  // no room for commas
      {"A.ZIP", 1234567890123, "", "A.ZIP   1234567890123  08-14-26  "},
      {"ABCDEFGH.ZIP", 123456789, "", ""},  // the digits would overwrite the name
  };
  for (const Case& c : cases) {
    // Starting from "before" shows that a failed call leaves the line untouched.
    std::string line = "before";
    const bool made = MakeScanEntryLine(c.name, c.size, 1786665600, c.description, line);
    EXPECT_EQ(made, !c.expected.empty()) << c.name;
    EXPECT_EQ(line, made ? c.expected : "before") << c.name;
  }
  std::string line;
  // The description is appended whole: 33 columns of fields and blanks, then all 200 bytes.
  ASSERT_TRUE(MakeScanEntryLine("X", 1, 1786665600, std::string(200, 'd'), line));
  EXPECT_EQ(line.size(), 33u + 200u);
}

}  // namespace

/*
 * Tests the option lint through LintOptionLine and NearestKeyword. It uses a table of lines with
 * the exact findings expected, in order; pairs of misspelled words and their nearest keywords; and
 * a long line of slashes with raw bytes that must finish with two findings free of control bytes.
 */
#include "run/option_lint.h"

#include <gtest/gtest.h>

namespace {

// Collects findings into a fresh vector, so each case starts empty.
std::vector<std::string> Lint(const std::string& line) {
  std::vector<std::string> findings;
  LintOptionLine(line, findings);
  return findings;
}

TEST(OptionLintTest, FindsWhatTheKeywordRulesSilentlyIgnore) {
  struct Case {
    const char* line;
    std::vector<std::string> findings;
  };
  // Lines are given in any case and with blanks, while expected texts show words upper-cased and
  // packed: "/NEWLEN 80" becomes /NEWLEN80 and "# a comment" becomes #ACOMMENT. The /TITLE= line
  // has no finding because the value of a rest-of-line keyword is not split into words. The column
  // in the placement findings is the keyword's length plus one: 8 for /TITLE=, 10 for /ADDDESC=.
  const Case cases[] = {
      {"/STARTDIR = uploads.lst  /mergeto=MASTER.DIR /Batch", {}},
      {"/TITLE=Uploads 1/93: /x and y", {}},
      {"/REPLACECAT=GAMARC /ADDDATE=TODAY /REPORT=NIGHTLY.RPT", {}},
      {"/STARTDATAT=25", {"/STARTDATAT= is no keyword (nearest: /STARTDATEAT=)"}},
      {"/RNU", {"/RNU is no keyword (nearest: /RUN)"}},
      {"/STARTDIRR=UP.LST /BATCH", {"/STARTDIRR= is no keyword (nearest: /STARTDIR=)"}},
      {"/batch=yes", {"/BATCH= is no keyword (nearest: /BATCH)"}},
      {"/STARTDIR=/srv/up.lst",
       {"/SRV/UP.LST is a path with \"/\", but a value ends at the next \"/\": write it with "
        "backslashes (\\SRV\\UP.LST)"}},
      {"/STARTDIR=/SRV/BBS/UPLOADS /BATCH /RNU",
       {"/SRV/BBS/UPLOADS is a path with \"/\", but a value ends at the next \"/\": write it "
        "with backslashes (\\SRV\\BBS\\UPLOADS)",
        "/RNU is no keyword (nearest: /RUN)"}},
      {"/NEWDIR=/out.dir",
       {"/OUT.DIR is a path with \"/\", but a value ends at the next \"/\": "
        "write it with backslashes (\\OUT.DIR)"}},
      {"/NEWLEN 80", {"/NEWLEN80 is no keyword (nearest: /NEWLEN=)"}},
      {"STARTDIR=UP.LST", {"text without a keyword is ignored: STARTDIR=UP.LST"}},
      {"# a comment", {"text without a keyword is ignored: #ACOMMENT"}},
      {"/BATCH /TITLE=Nightly",
       {"/TITLE= not at the start of its line: its value is taken from column 8 of the line"}},
      {"/HEADER=\\EKD Files /BATCH",
       {"/HEADER= followed by /BATCH on the same line: the value of /HEADER= is the rest of "
        "the line, and /BATCH applies as well"}},
      {"  /ADDDESC=New upload",
       {"/ADDDESC= not at the start of its line: its value is taken from column 10 of the line"}},
      {"/BATCH /RUN", {"/RUN not at the start of its line: it does not end the run"}},
      {"/CENTURY=80 /BATCH", {}},
      {"/century=1980", {"/CENTURY=1980 is ignored: its value is two digits, such as /CENTURY=80"}},
      {"/CENTURY= /BATCH", {"/CENTURY= is ignored: its value is two digits, such as /CENTURY=80"}},
      {"/STARTFORMAT=filesbbs /EXPORT=json:a.json /EXPORT=HTML:A.HTM /NEWFILES=N /NEWDAYS=3 "
       "/ALLFILES=ALL",
       {}},
      {"/STARTFORMAT=FILES.BBS",
       {"/STARTFORMAT=FILES.BBS is ignored: its value is FIXED, FILESBBS or DESCRIPTION"}},
      {"/EXPORT=CSV:A.CSV /EXPORT=JSON",
       {"/EXPORT=CSV:A.CSV is ignored: its value is FILESBBS, DESCRIPTION, JSON or HTML, a colon "
        "and a file name",
        "/EXPORT=JSON is ignored: its value is FILESBBS, DESCRIPTION, JSON or HTML, a colon and "
        "a file name"}},
  };
  // The line is streamed into a failing expectation to name its case.
  for (const Case& c : cases) EXPECT_EQ(Lint(c.line), c.findings) << c.line;
}

TEST(OptionLintTest, NearestKeywordIsTheFewestEditsAway) {
  // Each pair is a misspelled word and the keyword with the fewest edits, such as /BACTH to /BATCH
  // by two substitutions.
  const std::pair<const char*, const char*> cases[] = {
      {"/STARTDATAT=", "/STARTDATEAT="}, {"/RNU", "/RUN"},         {"/MERGTO=", "/MERGETO="},
      {"/NOEXTENDET", "/NOEXTENDED"},    {"/REPROT=", "/REPORT="}, {"/BACTH", "/BATCH"},
  };
  for (const auto& [word, keyword] : cases) EXPECT_EQ(NearestKeyword(word), keyword) << word;
}

TEST(OptionLintTest, AnyBytesAndLengthsFinish) {
  std::string line(100000, '/');
  // The length 8 is given so that the embedded NUL byte is kept. The 100000 lone slashes are
  // single "/" segments, which the lint skips.
  line += std::string("\0\xff\r/\x1b[2J", 8);
  const std::vector<std::string> findings = Lint(line);
  // ASSERT stops the test if the count differs, so the loop below runs only on the expected
  // findings.
  ASSERT_EQ(findings.size(), 2u);
  // Control bytes are not passed to the terminal.
  for (const std::string& finding : findings) {
    // The length 3 keeps the NUL among the bytes searched for.
    EXPECT_EQ(finding.find_first_of(std::string("\x1b\r\0", 3)), std::string::npos) << finding;
  }
}

}  // namespace

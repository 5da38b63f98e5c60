// The other listing formats through the whole program (in memory): a start listing chosen by
// /STARTFORMAT=, the exports, the new-files and all-files lists, and when each is put in place.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "start/listed_file.h"
#include "support/rig.h"

namespace {

// An EKD start line: the name from column 1, the size ending in column 21, the date from 24,
// the description from 34.
std::string EkdLine(const std::string& name, const std::string& size, const std::string& date,
                    const std::string& description) {
  std::string line = name;
  line.resize(21 - size.size(), ' ');
  line += size;
  line.resize(23, ' ');
  line += date;
  line.resize(33, ' ');
  return line + description;
}

// A FILES.BBS written by one run and read back by the next gives the same new directory: the
// names, descriptions, extended lines and comments from the listing, sizes and dates from the
// area's files.
TEST(ListingFormats, FilesBbsWrittenAndReadBackGivesTheSameDirectory) {
  Rig rig;
  rig.files.Files["SPACE.ZIP"] = std::string(12345, 'x');
  rig.files.Files["NOTES.TXT"] = "notes\r\n";
  const ListedFileLookup lookup = FolderLookup(rig.files, "");
  auto line_of = [&](const std::string& name, const std::string& description) {
    ListedFile file;
    EXPECT_TRUE(lookup(name, file)) << name;
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%02d", file.Modified.Month, file.Modified.Day,
                  file.Modified.Year % 100);
    return EkdLine(name, std::to_string(file.Size), date, description);
  };
  rig.files.Files["START.DIR"] =
      CrLf({"* Uploads", line_of("SPACE.ZIP", "Space game"), "  with aliens", "  |  and a bar",
            line_of("NOTES.TXT", "")});
  rig.files.Files["A.CFG"] =
      CrLf({"/STARTDIR=START.DIR /NEWDIR=FIRST.DIR /NEWLEN=76 /BATCH /TARGETSORTEDBYNAME",
            "/EXPORT=FILESBBS:FILES.BBS"});
  rig.files.Files["B.CFG"] =
      CrLf({"/STARTDIR=FILES.BBS /NEWDIR=SECOND.DIR /NEWLEN=76 /BATCH /TARGETSORTEDBYNAME",
            "/STARTFORMAT=FILESBBS"});
  ASSERT_EQ(rig.Run("A.CFG"), 0) << rig.err;
  ASSERT_EQ(rig.Run("B.CFG"), 0) << rig.err;
  EXPECT_EQ(SplitLines(rig.File("SECOND.DIR"), "\r\n"), SplitLines(rig.File("FIRST.DIR"), "\r\n"));
  EXPECT_EQ(SplitLines(rig.File("FILES.BBS"), "\r\n").size(), 5u) << rig.File("FILES.BBS");
}

// A listing's left-out names are counted with the invalid names on the screen and named, with
// their line and reason, in the report.
TEST(ListingFormats, ExcludedListingNamesAreCountedAndReported) {
  Rig rig;
  rig.files.Files["T.CFG"] = CrLf({"/STARTDIR=DESCRIPT.ION /NEWDIR=N.DIR /NEWLEN=76 /BATCH",
                                   "/STARTFORMAT=DESCRIPTION /REPORT=R.TXT"});
  rig.files.Files["DESCRIPT.ION"] =
      CrLf({"good.zip Fine", "\"long file name.zip\" Blank in it", "", "ok.txt Also fine"});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  EXPECT_EQ(SplitLines(rig.File("N.DIR"), "\r\n").size(), 2u);
  EXPECT_NE(rig.out.find(" 2  lines excluded because of invalid chars in names"), std::string::npos)
      << rig.out;
  const std::string& report = rig.File("R.TXT");
  EXPECT_NE(report.find("2 written, 2 left out"), std::string::npos) << report;
  EXPECT_NE(report.find("left out DESCRIPT.ION:2 \"\"long file name.zip\" Blank in it\" "),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("left out DESCRIPT.ION:3 \"\" empty line"), std::string::npos) << report;
}

// Exports of a run are put in place when it ends normally; the all-files list and a page of
// all areas only when every run of the configuration did. An abort keeps the earlier files.
TEST(ListingFormats, ExportsArePutInPlaceOnlyByRunsThatEndNormally) {
  struct Case {
    const char* name;
    const char* second_run;  // options of the second run
    int status;
    bool first_export_written;
  } cases[] = {
      {"both runs end normally", "/STARTDIR=S2.DIR", 0, true},
      {"the second run fails", "/STARTDIR=MISSING.DIR", 1, true},
      {"the first run is answered A", "", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    const bool abort_first = std::string(c.second_run).empty();
    if (abort_first) rig.keyboard.Replies = {"a"};
    rig.files.Files["T.CFG"] = CrLf(
        {std::string("/STARTDIR=S1.DIR /NEWDIR=A1.DIR /NEWLEN=76") + (abort_first ? "" : " /BATCH"),
         "/EXPORT=JSON:A.JSON /ALLFILES=ALL.TXT /EXPORT=HTML:ALL.HTML", "/TITLE=First area", "/RUN",
         std::string(c.second_run) + " /NEWDIR=A2.DIR /EXPORT=JSON:B.JSON"});
    rig.files.Files["S1.DIR"] = CrLf({EkdLine("ONE.ZIP", "1", "12-29-93", "One")});
    rig.files.Files["S2.DIR"] = CrLf({EkdLine("TWO.ZIP", "2", "12-29-93", "Two")});
    rig.files.Files["A.JSON"] = "earlier\r\n";
    rig.files.Files["ALL.TXT"] = "earlier\r\n";
    rig.files.Files["ALL.HTML"] = "earlier\r\n";
    EXPECT_EQ(rig.Run("T.CFG"), c.status) << rig.err;
    EXPECT_EQ(rig.File("A.JSON").find("\"ONE.ZIP\"") != std::string::npos, c.first_export_written);
    if (c.status != 0) {
      EXPECT_EQ(rig.File("ALL.TXT"), "earlier\r\n");
      EXPECT_EQ(rig.File("ALL.HTML"), "earlier\r\n");
      EXPECT_EQ(rig.files.Files.count("B.JSON"), 0u);
      continue;
    }
    // The second run's own export is its own; the lists of all areas hold both.
    EXPECT_NE(rig.File("B.JSON").find("\"TWO.ZIP\""), std::string::npos);
    EXPECT_EQ(rig.File("B.JSON").find("\"ONE.ZIP\""), std::string::npos);
    const std::string& all = rig.File("ALL.TXT");
    EXPECT_NE(all.find("First area\r\n==========\r\n"), std::string::npos) << all;
    // A run without a title of its own is titled by its new directory.
    EXPECT_NE(all.find("A2.DIR\r\n======\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("Grand total: 2 files, 3 bytes in 2 areas"), std::string::npos) << all;
    const std::string& page = rig.File("ALL.HTML");
    EXPECT_NE(page.find("ONE.ZIP"), std::string::npos);
    EXPECT_NE(page.find("TWO.ZIP"), std::string::npos);
    EXPECT_EQ(page.find("</html>"), page.rfind("</html>"));
  }
}

// An export that would replace the new directory, the target, the report or another file of
// the run is refused before anything is written; one that replaces the start listing is not.
TEST(ListingFormats, ExportsThatWouldReplaceAnotherFileOfTheRunAreRefused) {
  struct Case {
    const char* options;
    int status;
    const char* message;  // on standard error
  } cases[] = {
      {"/EXPORT=JSON:N.DIR", 1, "Export file is the NewDir file: N.DIR"},
      {"/EXPORT=FILESBBS:M.DIR", 1, "Export file is the MergeTo file: M.DIR"},
      {"/REPORT=R.TXT /NEWFILES=R.TXT", 1, "Export file is the Report file: R.TXT"},
      {"/NEWFILES=A.TXT /ALLFILES=A.TXT", 1, "Export file named twice: A.TXT"},
      {"/ALLFILES=A.TXT\r\n/RUN\r\n/EXPORT=JSON:A.TXT", 1, "Export file named twice: A.TXT"},
      {"/EXPORT=FILESBBS:S.DIR", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Rig rig;
    rig.files.Files["T.CFG"] =
        CrLf({"/STARTDIR=S.DIR /MERGETO=M.DIR /NEWDIR=N.DIR /BATCH", c.options});
    const std::string master = CrLf({std::string(73, ' ') + "  ."});
    const std::string start = CrLf({EkdLine("ONE.ZIP", "1", "12-29-93", "One")});
    rig.files.Files["S.DIR"] = start;
    rig.files.Files["M.DIR"] = master;
    rig.files.Files["N.DIR"] = "earlier\r\n";
    EXPECT_EQ(rig.Run("T.CFG"), c.status) << rig.err;
    EXPECT_NE(rig.err.find(c.message), std::string::npos) << rig.err;
    const bool one_run = std::string(c.options).find("/RUN") == std::string::npos;
    if (c.status != 0 && one_run) {
      EXPECT_EQ(rig.File("N.DIR"), "earlier\r\n");
      EXPECT_EQ(rig.File("M.DIR"), master);
    } else if (c.status == 0) {
      EXPECT_EQ(rig.File("S.DIR"), "ONE.ZIP      One\r\n");
    }
  }
}

// The new-files list takes today from the clock (12-29-1993 in the rig) and /NEWDAYS=.
TEST(ListingFormats, NewFilesListTakesTodayFromTheClock) {
  Rig rig;
  rig.files.Files["T.CFG"] = CrLf({"/NEWDIR=N.DIR /NEWLEN=76 /BATCH /NEWFILES=NEW.TXT /NEWDAYS=3"});
  rig.files.Files["CDMASTER.DIR"] = CrLf({EkdLine("OLD.ZIP", "1", "12-25-93", "Too old"),
                                          EkdLine("EDGE.ZIP", "2", "12-26-93", "Three days"),
                                          EkdLine("TODAY.ZIP", "4", "12-29-93", "Today")});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  EXPECT_EQ(SplitLines(rig.File("NEW.TXT"), "\r\n"),
            (std::vector<std::string>{"New files from 1993-12-26 to 1993-12-29", "",
                                      EkdLine("TODAY.ZIP", "4", "12-29-93", "Today"),
                                      EkdLine("EDGE.ZIP", "2", "12-26-93", "Three days"), "",
                                      "2 files, 6 bytes"}));
}

// A target's entries are exported with their extended lines in reading order, the nearest to
// the entry line first: in date order they stand above it, in name order below.
TEST(ListingFormats, TargetEntriesAreExportedWithTheirExtendedLinesInReadingOrder) {
  auto record = [](std::string text, const std::string& code) {
    text.resize(73, ' ');
    return text + code;
  };
  const std::string entry = record(EkdLine("OLD.ZIP", "5", "01-01-93", "Old"), "GAM");
  const std::string nearest = record("  nearest", "  .");
  const std::string farthest = record("  farthest", "  .");
  struct Case {
    const char* name;
    std::vector<std::string> target;
    const char* line;  // of the entry in the new directory
  } cases[] = {
      {"date order", {farthest, nearest, entry}, "\"line\":3}"},
      {"name order", {record("\\EKD NOSORT", "  ."), entry, nearest, farthest}, "\"line\":2}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.files.Files["T.CFG"] =
        CrLf({"/MERGETO=M.DIR /NEWDIR=N.DIR /BATCH /EXPORT=FILESBBS:F.BBS /EXPORT=JSON:F.JSON"});
    rig.files.Files["CDMASTER.DIR"] = "";
    std::string target;
    for (const std::string& line : c.target) target += line + "\r\n";
    rig.files.Files["M.DIR"] = target;
    ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
    EXPECT_EQ(rig.File("N.DIR"), target);
    EXPECT_EQ(SplitLines(rig.File("F.BBS"), "\r\n"),
              (std::vector<std::string>{"OLD.ZIP      Old", "             | nearest",
                                        "             | farthest"}));
    const std::string& json = rig.File("F.JSON");
    EXPECT_NE(json.find("\"description\":\"Old\\nnearest\\nfarthest\""), std::string::npos) << json;
    EXPECT_NE(json.find(c.line), std::string::npos) << json;
  }
}

// A page of one area: its title is the run's, its rows the new directory's entries.
TEST(ListingFormats, HtmlExportIsAPageOfTheRunsArea) {
  Rig rig;
  rig.files.Files["T.CFG"] =
      CrLf({"/NEWDIR=N.DIR /NEWLEN=76 /BATCH /EXPORT=HTML:Page.html", "/TITLE=Games & more"});
  rig.files.Files["CDMASTER.DIR"] = CrLf({EkdLine("GAME.ZIP", "1", "12-29-93", "<b>Space</b>")});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  const std::string& page = rig.File("Page.html");
  EXPECT_NE(page.find("<title>Games &amp; more</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("&lt;b&gt;Space&lt;/b&gt;"), std::string::npos) << page;
  EXPECT_EQ(page.find("<b>Space"), std::string::npos);
  EXPECT_NE(page.find("</html>"), std::string::npos);
}

// An earlier export's cached pages may go while the new one is written, unless the run reads
// that file as its start listing (a FILES.BBS written anew from itself).
TEST(ListingFormats, EarlierExportsLeaveTheCacheUnlessTheRunReadsThem) {
  Rig rig;
  rig.files.Files["T.CFG"] =
      CrLf({"/STARTDIR=FILES.BBS /STARTFORMAT=FILESBBS /NEWDIR=N.DIR /NEWLEN=76 /BATCH",
            "/EXPORT=FILESBBS:FILES.BBS /EXPORT=JSON:A.JSON /EXPORT=JSON:NEW.JSON"});
  rig.files.Files["FILES.BBS"] = "ONE.ZIP 1 12-29-93 One\r\n";
  rig.files.Files["A.JSON"] = "earlier\r\n";
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  EXPECT_EQ(rig.files.LetGo, (std::set<std::string>{"A.JSON"}));
  EXPECT_NE(rig.File("FILES.BBS").find("ONE.ZIP"), std::string::npos);
}

}  // namespace

/*
 * Tests FilesBbsReader on listings built by the fixture's Listing, with Folder supplying the file
 * lookup, and compares the items that ReadItems gives back as strings. Each expected string starts
 * with the item's line number and a kind letter (E, C or X), and extended lines follow as "+"
 * strings. A second test checks that the line numbers and the extended-line counts together
 * account for every line of a shuffled listing.
 */
#include "start/files_bbs_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "start/listing_reader_fixture.h"

namespace {

using listing_fixture::Folder;
using listing_fixture::Listing;
using listing_fixture::ReadItems;
using Items = std::vector<std::string>;

// One listing, its full text with line ends included, and the expected items in order.
struct ReadCase {
  const char* title;
  std::string listing;
  Items expected;
};

// Columns of the expected entry lines:
//        1        10        20        30
//        123456789012345678901234567890123
TEST(FilesBbsReaderTest, ReadsTheDialects) {
  // In the size case, "123,456,789" beside the 11-character LONGNAM.ZIP is written as "123456789"
  // in 13-21, which keeps column 12 blank. Beside the 12-character LONGNAME.ZIP those same 9
  // digits would start in column 13 right after the name, so that entry is excluded. "1,234,567"
  // without its commas fits in 15-21.
  const ReadCase cases[] = {
      {"name and description, size and date from the file",
       "FOUND.ZIP  A found file\r\n",
       {"1 E FOUND.ZIP      123456  03-04-95  A found file"}},
      {"size and date in the line win over the file's",
       "FOUND.ZIP 1,024 01/02/93 Described\n",
       {"1 E FOUND.ZIP       1,024  01-02-93  Described"}},
      {"four-digit year, no size: the size from the file",
       "FOUND.ZIP 11-30-1999 Late\n",
       {"1 E FOUND.ZIP      123456  11-30-99  Late"}},
      {"neither in the line nor a file: both blank",
       "GONE.ZIP    Lost file\n",
       {"1 E GONE.ZIP                         Lost file"}},
      {"size only, no such file: the date stays blank",
       "GONE.ZIP 512 Small\n",
       {"1 E GONE.ZIP          512            Small"}},
      {"download counter before and after size and date",
       "GONE.ZIP [00] 512 01-02-93 One\nLOST.ZIP 9 01-02-93 [012] Two\n",
       {"1 E GONE.ZIP          512  01-02-93  One", "2 E LOST.ZIP            9  01-02-93  Two"}},
      {"a word that only looks half like a date is description",
       "GONE.ZIP 01-02-9x and 1-2-93\n",
       {"1 E GONE.ZIP                         01-02-9x and 1-2-93"}},
      {"a description that begins like a counter or a size",
       "GONE.ZIP 01-02-93 2,048 colours\nLOST.ZIP [beta] version\n",
       {"1 E GONE.ZIP               01-02-93  2,048 colours",
        "2 E LOST.ZIP                         [beta] version"}},
      {"placeholder date and placeholder descriptions",
       "FOUND.ZIP 00/00/00 No description available\n"
       "GONE.ZIP No ID File Found For This Archive File.\n"
       "LOST.ZIP NO DESCRIPTION AVAILABLE.\n",
       {"1 E FOUND.ZIP      123456  03-04-95", "2 E GONE.ZIP", "3 E LOST.ZIP"}},
      {"name alone", "GONE.ZIP\n", {"1 E GONE.ZIP"}},
      {"continuations: blank, tab, |, +, > and the PCBoard column",
       "GONE.ZIP First\n"
       "   blank-led\n"
       "\ttab-led\n"
       " | bar\n"
       "  +plus\n"
       "\t>  arrow keeps a second blank\n"
       "                               | column 32\n"
       "   |\n",
       {"1 E GONE.ZIP                         First", "+  blank-led", "+  tab-led", "+  bar",
        "+  plus", "+   arrow keeps a second blank", "+  column 32", "+  "}},
      {"headings and comments, before and between entries",
       "   CD-ROM volume 1 (blank-led heading)\n"
       "=====\n"
       "GONE.ZIP One\n"
       "  more\n"
       "-----\n"
       "  blank-led after a comment\n"
       "* starred\n"
       "\\ back-slashed\n"
       "[Section]\n",
       {"1 C *   CD-ROM volume 1 (blank-led heading)",
        "2 C *=====", "3 E GONE.ZIP                         One", "+  more", "5 C *-----",
        "6 C *  blank-led after a comment", "7 C * starred", "8 C \\ back-slashed",
        "9 C *[Section]"}},
      {"empty and blank lines are kept as comments and end an entry's continuations",
       "GONE.ZIP One\n\n   \n  after the gap\n",
       {"1 E GONE.ZIP                         One", "2 C *", "3 C *   ", "4 C *  after the gap"}},
      {"names that cannot be EKD names, their continuations with them",
       "A_VERY_LONG_NAME.ZIP desc\n"
       "  its continuation\n"
       ".HIDDEN desc\n"
       "TOOLONGBASE.Z desc\n"
       "ABCDEFGHI.ZI x\n"
       "A|B.ZIP x\n"
       "OK.ZIP x\n",
       {"1 X name longer than 12 characters: A_VERY_LONG_NAME.ZIP desc", "+  its continuation",
        "3 X name begins with \".\": .HIDDEN desc",
        "4 X name longer than 12 characters: "
        "TOOLONGBASE.Z desc",
        "5 X dot after position 9 in name: ABCDEFGHI.ZI x", "6 X bad character in name: A|B.ZIP x",
        "7 E OK.ZIP                           x"}},
      {"quoted names: read as names, an unclosed quote is a comment",
       "\"FOUND.ZIP\" Quoted\n\"GONE.ZIP\"stuck\n\"long name.zip\" 1,024 Long\n\"a b\"c x\n\"open "
       "quote\n",
       {"1 E FOUND.ZIP      123456  03-04-95  Quoted", "2 E GONE.ZIP                         stuck",
        "3 X name longer than 12 characters: \"long name.zip\" 1,024 Long",
        "4 X blank in name: \"a b\"c x", "5 C *\"open quote"}},
      {"a size that reaches the name: without commas, or left out; a long one beside a short name",
       "BIG.ISO Disc image\nLONGNAM.ZIP 123,456,789 x\nLONGNAM.ZIP 1,234,567 x\n"
       "LONGNAME.ZIP 1,234,567 x\nLONGNAME.ZIP 123,456,789 x\n",
       {"1 E BIG.ISO  123456789012  01-02-21  Disc image", "2 E LONGNAM.ZIP 123456789            x",
        "3 E LONGNAM.ZIP 1,234,567            x", "4 E LONGNAME.ZIP  1234567            x",
        "5 X size does not fit beside the name: LONGNAME.ZIP 123,456,789 x"}},
      {"lower-case name, any byte in the description, a listing that lists itself",
       "found2.arj \xb0\xff\x01 x\nFILES.BBS This list\n",
       {"1 E found2.arj         77  12-31-03  \xb0\xff\x01 x",
        "2 E FILES.BBS                        This list"}},
  };
  // A new reader for each case, so no read-ahead line carries over and the line numbers start
  // again at 1.
  for (const ReadCase& c : cases) {
    FilesBbsReader reader(Listing(c.listing), Folder());
    EXPECT_EQ(ReadItems(reader), c.expected) << c.title;
  }
}

// Every line is handed on exactly once: the line numbers of the items and the lines they take
// with them add up to the listing's lines, whatever the mixture.
TEST(FilesBbsReaderTest, AccountsForEveryLine) {
  // Entries, continuations, an empty line, a heading, a continuation that follows no entry, an
  // excluded name, and "OK 1 x", whose second word is a size.
  const std::string lines[] = {"GONE.ZIP x", "  more", "",        "-- head", "  orphan",
                               ".BAD x",     "  with", "\t| tab", "OK 1 x",  "BIG.ISO y"};
  std::string listing;
  long long expected_lines = 0;
  for (int round = 0; round < 7; ++round) {
    for (std::size_t i = 0; i < std::size(lines); ++i) {
      listing += lines[(i * (round + 3)) % std::size(lines)] + "\r\n";
      ++expected_lines;
    }
  }
  FilesBbsReader reader(Listing(listing), Folder());
  StartItem item;
  long long next_line = 1;
  // Every item must begin on the line right after the extended lines of the item before it. ASSERT
  // stops at the first gap, since every later number would be off too.
  while (reader.Next(item)) {
    ASSERT_EQ(item.LineNumber, next_line);
    next_line += 1 + item.Ext.Count();
  }
  EXPECT_EQ(next_line - 1, expected_lines);
  // Once the end has been reached, Next keeps returning false.
  EXPECT_FALSE(reader.Next(item));
}

}  // namespace

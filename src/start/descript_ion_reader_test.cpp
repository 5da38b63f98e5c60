/*
 * Checks DescriptIonReader on short listings read against the fixture's Folder. In that folder
 * FOUND.ZIP and found2.arj exist with sizes and dates and the gone names do not. Each expected
 * string gives the line number, E or X, and then either the built entry line or the reason
 * followed by the raw line.
 */
#include "start/descript_ion_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "start/listing_reader_fixture.h"

namespace {

using listing_fixture::Folder;
using listing_fixture::Listing;
using listing_fixture::ReadItems;
using Items = std::vector<std::string>;

TEST(DescriptIonReaderTest, ReadsNamesDescriptionsAndProgramData) {
  using namespace std::string_literals;
  // Listings that hold a NUL use the s suffix from the string_literals using. The resulting
  // std::string keeps the \0 and the bytes after it, where a plain literal would end there.
  const struct {
    const char* title;
    std::string listing;
    Items expected;
  } cases[] = {
      {"name and description, size and date from the file",
       "FOUND.ZIP A found file\r\nfound2.arj  two blanks\n",
       {"1 E FOUND.ZIP      123456  03-04-95  A found file",
        "2 E found2.arj         77  12-31-03  two blanks"}},
      {"no such file: size and date blank; no description",
       "gone.txt Gone\nFOUND.ZIP\n",
       {"1 E gone.txt                         Gone", "2 E FOUND.ZIP      123456  03-04-95"}},
      {"quoted names, with and without blanks",
       "\"FOUND.ZIP\" Quoted\n\"a b.txt\" Blank inside\n\"open.txt Unclosed\n",
       {"1 E FOUND.ZIP      123456  03-04-95  Quoted",
        "2 X blank in name: \"a b.txt\" Blank inside",
        "3 X no closing quote: \"open.txt Unclosed"}},
      {"byte 4 starts program data, wherever it stands",
       "gone.txt Described\x04\xc2program data\ngone2.txt\x04only data\n\x04\n",
       {"1 E gone.txt                         Described", "2 E gone2.txt", "3 X empty line: \x04"}},
      {"tab as separator, NUL and 255 in a description",
       "gone.txt\tTabbed\ngone.txt a\0b\xff\n"s,
       {"1 E gone.txt                         Tabbed",
        "2 E gone.txt                         a\0b\xff"s}},
      {"empty lines and names that cannot be EKD names",
       "\n   \nVERY_LONG_NAME.TXT x\n.hidden x\nA+B.TXT x\n",
       {"1 X empty line: ", "2 X empty line:    ",
        "3 X name longer than 12 characters: VERY_LONG_NAME.TXT x",
        "4 X name begins with \".\": .hidden x", "5 X bad character in name: A+B.TXT x"}},
  };
  // A line that is only byte 4 is cut to nothing and reported as an empty line, while its raw text
  // keeps the byte. Names that cannot be EKD names are excluded by ListedNameFault before any
  // folder lookup.
  for (const auto& c : cases) {
    // Each case gets a fresh reader, so its line numbers restart at 1.
    DescriptIonReader reader(Listing(c.listing), Folder());
    EXPECT_EQ(ReadItems(reader), c.expected) << c.title;
  }
}

}  // namespace

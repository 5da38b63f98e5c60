#include "platform/line_end_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Search {
  const char* name;
  LineEndSearch find;
};

std::vector<Search> Searches() {
  std::vector<Search> searches = {{"narrow", FindLineEndNarrow}};
  if (HasWideLineEndSearch()) searches.push_back({"wide", FindLineEndWide});
  return searches;
}

// Every length up to three wide steps and more, every place of the end, at every alignment,
// among bytes that look like a line end in their low bits or are above 127.
TEST(LineEndSearchTest, FindsTheFirstEndAtEveryPlace) {
  for (const Search& search : Searches()) {
    for (std::size_t size = 0; size <= 100; ++size) {
      for (std::size_t offset = 0; offset < 3; ++offset) {
        std::string bytes(offset + size + 1, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          bytes[i] = "\x8a\x9a\x0b\x1b\r ~"[i % 7];
        }
        bytes[offset + size] = '\n';  // beyond the searched bytes: never found
        const char* begin = bytes.data() + offset;
        EXPECT_EQ(search.find(begin, size), nullptr) << search.name << " size " << size;
        for (const char end : {'\n', EndOfFileMark}) {
          for (std::size_t at = 0; at < size; ++at) {
            std::string line = bytes;
            line[offset + at] = end;
            // A second end further on must not be taken instead.
            if (at + 1 < size) line[offset + size - 1] = '\n';
            const char* start = line.data() + offset;
            EXPECT_EQ(search.find(start, size), start + at)
                << search.name << " size " << size << " end " << int{end} << " at " << at;
          }
        }
      }
    }
  }
}

}  // namespace

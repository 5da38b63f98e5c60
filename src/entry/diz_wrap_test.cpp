#include "entry/diz_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace {

constexpr std::string_view FoldMarkText = "\xFF\xFF";
constexpr std::size_t NoFailure = std::string::npos;

// A FILE_ID.DIZ in memory that hands out at most `chunk` bytes per read and fails once
// `fail_after` bytes have been read.
class FakeDizFile : public ReadableFile {
 public:
  FakeDizFile(std::string content, std::size_t chunk, std::size_t fail_after)
      : content_(std::move(content)), chunk_(chunk), fail_after_(fail_after) {}

  int Read(char* buffer, std::size_t size, std::size_t* count) override {
    if (position_ >= fail_after_) return 57;
    *count = std::min({size, chunk_, content_.size() - position_, fail_after_ - position_});
    std::memcpy(buffer, content_.data() + position_, *count);
    position_ += *count;
    return 0;
  }

  std::size_t BytesRead() const { return position_; }

 private:
  std::string content_;
  std::size_t chunk_;
  std::size_t fail_after_;
  std::size_t position_ = 0;
};

// A record of `length` characters holding each text from its 1-based column, blanks elsewhere.
std::string Layout(std::initializer_list<std::pair<int, std::string>> fields, int length) {
  std::string line(static_cast<std::size_t>(length), ' ');
  for (const auto& [column, text] : fields) line.replace(column - 1, text.size(), text);
  return line;
}

// The converted entry line that the DIZ text is written into, with a category code.
std::string Entry(int line_len, std::string description = "") {
  return Layout({{1, "A.ZIP"},
                 {19, "100"},
                 {24, "12-01-93"},
                 {34, std::move(description)},
                 {line_len - 2, "UNC"}},
                line_len);
}

std::string Further(std::string text, int line_len = 76) {
  return Layout({{3, std::move(text)}}, line_len);
}

std::string Folded(std::string first, std::initializer_list<std::string> further) {
  for (const std::string& line : further) first += std::string(FoldMarkText) + line;
  return first;
}

struct WrapCase {
  const char* rule;
  std::string diz;
  std::string expected;
  int line_len = 76;
  std::string first_line = Entry(76);
  std::size_t fail_after = NoFailure;
};

// The wrapped lines written out as one text: the entry line when text went onto it, then each
// further record behind a fold mark, so that a case reads as the lines it expects.
std::string Joined(const DizLines& lines) {
  std::string text = lines.FirstPlaced ? lines.First : "";
  for (const std::string& line : lines.Further) text += std::string(FoldMarkText) + line;
  return text;
}

std::string Wrap(const WrapCase& c, std::size_t chunk) {
  FakeDizFile diz(c.diz, chunk, c.fail_after);
  return Joined(WrapDizText(diz, c.first_line, c.line_len, 23));
}

// Every case is read in single bytes, in odd small pieces and in large ones, so that the
// refilling of the read buffer cannot change the result.
void CheckCases(const std::vector<WrapCase>& cases) {
  for (const WrapCase& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << c.rule << ", read in pieces of " << chunk);
      EXPECT_EQ(Wrap(c, chunk), c.expected);
    }
  }
}

TEST(WrapDizText, JoiningAndBlanks) {
  CheckCases({
      {"carriage return and line feed join lines with one blank", "Hello there\r\nSecond line\r\n",
       Entry(76, "Hello there Second line")},
      {"a line feed alone joins without a blank", "Hello\nthere\n", Entry(76, "Hellothere")},
      {"blanks at the line start are dropped, runs inside stay", "   Three   blanks",
       Entry(76, "Three   blanks")},
      {"tabs and control characters are placed unchanged",
       "A\tB\x01"
       "C",
       Entry(76,
             "A\tB\x01"
             "C")},
      {"byte 26 ends the text",
       "Before\x1A"
       " After\r\nMore",
       Entry(76, "Before")},
      {"bytes 255 are blanks, so no pair of them makes a fold mark",
       "X\xff\xff"
       "FREEMONY.EXE  999,999  01-01-99  F\xff",
       Entry(76, "X  FREEMONY.EXE  999,999  01-01-99  F")},
      {"a byte 255 at the line start is dropped like a blank", "\xffWord", Entry(76, "Word")},
      {"a read failure ends the text", "Hello world", Entry(76, "Hello"), 76, Entry(76), 5},
      {"only blanks and line ends give nothing", "  \r\n \n\r\n   ", ""},
      {"an empty file gives nothing", "", ""},
      {"columns the text does not reach keep the entry's own description", "Short text",
       Entry(76, "Short textption of the file"), 76, Entry(76, "Own description of the file")},
  });
}

TEST(WrapDizText, LineBreaks) {
  const std::string forty(40, 'F');
  CheckCases({
      {"a word that does not fit moves whole to column 3 of the next line",
       "The quick brown fox jumps over the sleepy dog",
       Folded(Entry(76, "The quick brown fox jumps over the"), {Further("sleepy dog")})},
      {"a blank in the last column breaks no word", "The quick brown fox jumps over the lazy dog",
       Folded(Entry(76, "The quick brown fox jumps over the lazy"), {Further("dog")})},
      {"a word longer than the first line's room is cut and continued", std::string(50, 'X'),
       Folded(Entry(76, std::string(40, 'X')), {Further(std::string(10, 'X'))})},
      {"a word longer than a further line is cut at the wrap limit",
       "Short " + std::string(100, 'Y'),
       Folded(Entry(76, "Short"), {Further(std::string(71, 'Y')), Further(std::string(29, 'Y'))})},
      {"a line feed behind a full line", forty + "\nNext",
       Folded(Entry(76, forty), {Further("Next")})},
      {"blanks behind a full line add no further line", forty + "   \r\n", Entry(76, forty)},
      {"a byte 255 breaks lines like a blank", std::string(36, 'A') + "\xff" + "Longword",
       Folded(Entry(76, std::string(36, 'A')), {Further("Longword")})},
  });
}

TEST(WrapDizText, RoomDependsOnLineLen) {
  // One long word fills each line up to the wrap limit: the first line from column 34, further
  // lines from column 3, the category columns untouched.
  CheckCases({
      {"record of 76: columns 34-73, then 3-73", std::string(40 + 71 + 10, 'X'),
       Folded(Entry(76, std::string(40, 'X')),
              {Further(std::string(71, 'X'), 76), Further(std::string(10, 'X'), 76)}),
       76, Entry(76)},
      {"record of 80: columns 34-77, then 3-77", std::string(44 + 75 + 10, 'X'),
       Folded(Entry(80, std::string(44, 'X')),
              {Further(std::string(75, 'X'), 80), Further(std::string(10, 'X'), 80)}),
       80, Entry(80)},
  });
}

TEST(WrapDizText, KeepsTwentyThreeFurtherLinesAndStopsReading) {
  // The first line is full, then each word fills a further line by itself.
  std::string diz(40, 'F');
  std::string expected = Entry(76, diz);
  for (int line = 0; line < 30; ++line) {
    std::string word(71, static_cast<char>('A' + line));
    diz += " " + word;
    if (line < 23) expected += std::string(FoldMarkText) + Further(word);
  }
  const std::size_t text_size = diz.size();
  diz += std::string(8 << 20, 'Z');

  for (std::size_t chunk : {std::size_t{1}, std::size_t{1} << 20}) {
    SCOPED_TRACE(testing::Message() << "read in pieces of " << chunk);
    FakeDizFile file(diz, chunk, NoFailure);
    EXPECT_EQ(Joined(WrapDizText(file, Entry(76), 76, 23)), expected);
    // Reading stops with the last line kept: the megabytes behind the words are never read.
    EXPECT_LE(file.BytesRead(), text_size + chunk);
  }
}

}  // namespace

#include "entry/diz_wrap.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/ekd_layout.h"
#include "core/text_fields.h"
#include "platform/line_reader.h"

namespace {

// The DIZ text fills the description columns of the entry line and the text columns of
// further lines, never the category code at the end.
constexpr int FirstLineColumn = Ekd::DescColumn;
constexpr int FurtherLineColumn = Ekd::ExtTextColumn;
constexpr int CategoryWidth = static_cast<int>(Ekd::CategoryLength);

constexpr int NoChar = -1;  // the text has ended
constexpr int Blank = ' ';
constexpr int CarriageReturn = 13;
constexpr int LineFeed = 10;
// A blank in code page 437; as itself, two of them would make a FoldMark in the new directory.
constexpr char NonBreakingBlank = '\xff';

bool EndsWord(int character) {
  return character == NoChar || character == Blank || character == CarriageReturn ||
         character == LineFeed;
}

// The wrap state of one import: the characters of FILE_ID.DIZ, the carry handed to the next line
// and the look-ahead character left by the last wrapped line.
class DizWrapper {
 public:
  DizWrapper(ReadableFile& diz, int wrap_limit) : diz_(diz), WrapLimit(wrap_limit) {}

  // Fills `OutLine` from `start_column` on and returns the wrap column reached: past
  // `start_column` exactly when something was placed.
  int WrapLine(std::string& OutLine, int start_column);
  // False once the look-ahead character says the text has ended.
  bool TextLeft() const { return LookAhead != NoChar; }

 private:
  int NextDizChar();

  ReadableFile& diz_;
  const int WrapLimit;  // the last column that may be filled
  std::string DizCarry;
  std::size_t carry_position_ = 0;
  int LookAhead = NoChar;
  char buffer_[4096];
  std::size_t buffer_position_ = 0;
  std::size_t buffer_end_ = 0;
  bool file_ended_ = false;  // end of file, byte 26 or a read failure
};

int DizWrapper::NextDizChar() {
  if (carry_position_ < DizCarry.size()) {
    return static_cast<unsigned char>(DizCarry[carry_position_++]);
  }
  if (file_ended_) return NoChar;
  if (buffer_position_ == buffer_end_) {
    std::size_t count = 0;
    if (diz_.Read(buffer_, sizeof buffer_, &count) != 0 || count == 0) {
      file_ended_ = true;
      return NoChar;
    }
    buffer_position_ = 0;
    buffer_end_ = std::min(count, sizeof buffer_);
  }
  char character = buffer_[buffer_position_];
  if (character == EndOfFileMark) {
    file_ended_ = true;
    return NoChar;
  }
  ++buffer_position_;
  if (character == NonBreakingBlank) return Blank;
  return static_cast<unsigned char>(character);
}

int DizWrapper::WrapLine(std::string& OutLine, int start_column) {
  int column = start_column;
  int last_blank = 0;  // none on this line yet
  int taken;
  do {
    taken = NextDizChar();
    if (taken == NoChar || taken == LineFeed) {
      // places nothing
    } else if (taken == Blank || taken == CarriageReturn) {
      // Dropped at the line start, where nothing has been placed yet.
      if (column > start_column) {
        OutLine[static_cast<std::size_t>(column) - 1] = ' ';
        last_blank = column;
        ++column;
      }
    } else {
      OutLine[static_cast<std::size_t>(column) - 1] = static_cast<char>(taken);
      ++column;
    }
  } while (taken != NoChar && column <= WrapLimit);

  LookAhead = NextDizChar();
  // Room for the moved word is guaranteed: it is shorter than a further line's room, so the
  // carry is always used up before a line is full and can be replaced here.
  DizCarry.clear();
  carry_position_ = 0;
  if (!EndsWord(taken) && !EndsWord(LookAhead) && last_blank > 0) {
    // The word broken at the line end moves whole to the next line.
    auto word_begin = OutLine.begin() + last_blank;
    auto word_end = OutLine.begin() + WrapLimit;
    DizCarry.assign(word_begin, word_end);
    std::fill(word_begin, word_end, ' ');
  }
  // Without a blank on the line the broken word stays cut and continues on the next line.
  if (LookAhead != NoChar) DizCarry.push_back(static_cast<char>(LookAhead));
  return column;
}

}  // namespace

DizLines WrapDizText(ReadableFile& diz, std::string first_line, int LineLen,
                     int max_further_lines) {
  DizLines lines;
  const int wrap_limit = LineLen - CategoryWidth;
  if (wrap_limit < FirstLineColumn) return lines;  // no record this short is ever made
  FitTo(first_line, static_cast<std::size_t>(LineLen));

  DizWrapper wrapper(diz, wrap_limit);
  lines.FirstPlaced = wrapper.WrapLine(first_line, FirstLineColumn) > FirstLineColumn;
  lines.First = std::move(first_line);
  std::string OutLine;
  while (wrapper.TextLeft() && static_cast<int>(lines.Further.size()) < max_further_lines) {
    OutLine.assign(static_cast<std::size_t>(LineLen), ' ');
    if (wrapper.WrapLine(OutLine, FurtherLineColumn) > FurtherLineColumn) {
      lines.Further.push_back(OutLine);
    }
  }
  return lines;
}

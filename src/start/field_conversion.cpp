#include "start/field_conversion.h"

#include <algorithm>
#include <cstddef>

#include "core/ekd_layout.h"
#include "core/text_fields.h"

namespace {

constexpr ByteSet Digits("0123456789");
constexpr ByteSet SizeChars("0123456789,");

// A size text is cut before its first blank, and then to at most this many characters.
constexpr std::size_t CutSizeLength = 9;
// The date is converted only when the line reaches this many columns behind its start column.
constexpr int DateReach = 8;
// Runs of digits taken from a date text: only the first three are used, so the text is read
// no further than the third run.
constexpr int DatePieceRoom = 3;

// True when `column` switches its field on and the line has a character in that column.
bool Reaches(std::string_view line, int column) {
  return column > 0 && line.size() >= static_cast<std::size_t>(column);
}

void ConvertName(std::string_view line, int column, std::string& OutLine, bool& EntryValid) {
  if (!Reaches(line, column)) return;
  std::string_view name = WithoutOuterBlanks(FieldAt(line, column, Ekd::NameLength));
  // Positions are 0-based here: the rules' "dot in position 1" is dot == 0.
  std::size_t dot = name.find('.');
  std::size_t blank = name.find(' ');
  // Without a dot the first blank separates base and extension (a listing with the extension
  // in its own columns) and becomes the dot; any other blank is simply removed.
  if (dot == std::string_view::npos) dot = blank;
  char converted[Ekd::NameLength];
  std::size_t length = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != ' ') {
      converted[length++] = name[i];
    } else if (i == dot) {
      converted[length++] = '.';
    }
  }
  WriteField(OutLine, 1, std::string_view(converted, length));
  if (length == 0 || dot == 0 || (dot != std::string_view::npos && dot >= 9)) EntryValid = false;
}

void ConvertSize(std::string_view line, int column, std::string& OutLine, bool& EntryValid) {
  if (!Reaches(line, column)) return;
  std::string_view size = WithoutOuterBlanks(line.substr(static_cast<std::size_t>(column) - 1));
  std::size_t blank = size.find(' ');
  if (blank != std::string_view::npos) size = size.substr(0, std::min(blank, CutSizeLength));
  if (!AllCharsInSet(size, SizeChars)) EntryValid = false;
  if (size.size() > Ekd::MaxSizeLength) {
    EntryValid = false;
    return;
  }
  if (size.empty()) return;
  WriteField(OutLine, Ekd::SizeEndColumn + 1 - static_cast<int>(size.size()), size);
}

// True when `text` starts with a date as most listings write it: three pairs of digits with
// one other character between them and none after. Its runs of digits are then the pairs
// themselves, so the pairs stand in the converted date as they are.
bool StartsWithPlainDate(std::string_view text) {
  constexpr const ByteSet& digit = Digits;
  return text.size() > 8 && digit.Has(text[0]) && digit.Has(text[1]) && !digit.Has(text[2]) &&
         digit.Has(text[3]) && digit.Has(text[4]) && !digit.Has(text[5]) && digit.Has(text[6]) &&
         digit.Has(text[7]) && !digit.Has(text[8]);
}

void ConvertDate(std::string_view line, int column, std::string& OutLine) {
  char date[Ekd::DateLength];
  if (ConvertedDate(line, column, date)) {
    WriteField(OutLine, Ekd::DateColumn, std::string_view(date, sizeof date));
  }
}

void ConvertDescription(std::string_view line, int column, std::string& OutLine) {
  if (column <= 0) return;
  WriteField(OutLine, Ekd::DescColumn,
             WithoutOuterBlanks(FieldAt(line, column, std::string_view::npos)));
}

}  // namespace

bool ConvertedDate(std::string_view line, int column, char (&date)[Ekd::DateLength]) {
  if (column <= 0 || line.size() < static_cast<std::size_t>(column) + DateReach) return false;
  const std::string_view text = line.substr(static_cast<std::size_t>(column) - 1);
  if (StartsWithPlainDate(text)) {
    const char plain[Ekd::DateLength] = {text[0], text[1], '-',     text[3],
                                         text[4], '-',     text[6], text[7]};
    std::copy_n(plain, sizeof plain, date);
    return true;
  }
  std::string_view DatePieces[DatePieceRoom];
  SplitRuns(Digits, text, DatePieces, DatePieceRoom);
  const char zeros[Ekd::DateLength] = {'0', '0', '-', '0', '0', '-', '0', '0'};
  std::copy_n(zeros, sizeof zeros, date);
  for (int piece = 0; piece < 3; ++piece) {
    std::string_view digits = DatePieces[piece];
    char* pair = date + 3 * piece;
    // "00" in front, then the last two characters: a missing digit stays "0".
    if (digits.size() >= 2) {
      pair[0] = digits[digits.size() - 2];
      pair[1] = digits.back();
    } else if (digits.size() == 1) {
      pair[1] = digits[0];
    }
  }
  return true;
}

void StartDateKey(std::string_view start_line, int date_at, bool convert, std::string_view add_date,
                  MergeKey& key) {
  if (!add_date.empty()) {
    DateTextKey(add_date, key);
    return;
  }
  char date[Ekd::DateLength];
  if (convert && ConvertedDate(start_line, date_at, date)) {
    key.AssignDate(date);
    return;
  }
  DateTextKey(FieldAt(start_line, date_at, Ekd::DateLength), key);
}

void ConvertStartLine(std::string_view start_line, const RunSettings& settings,
                      std::string& OutLine, bool& EntryValid) {
  // In this order: a size longer than 9 characters reaches into the name columns and wins.
  ConvertName(start_line, settings.StartNameAt, OutLine, EntryValid);
  ConvertSize(start_line, settings.StartSizeAt, OutLine, EntryValid);
  ConvertDate(start_line, settings.StartDateAt, OutLine);
  ConvertDescription(start_line, settings.StartDescAt, OutLine);
}

void ConvertOrCopy(std::string_view start_line, bool convert, const RunSettings& settings,
                   std::string& OutLine, bool& EntryValid) {
  const std::size_t length = OutLine.size();
  OutLine.assign(length, ' ');
  if (convert) {
    EntryValid = true;
    ConvertStartLine(start_line, settings, OutLine, EntryValid);
  } else {
    OutLine.replace(0, std::min(start_line.size(), length), start_line.substr(0, length));
  }
}

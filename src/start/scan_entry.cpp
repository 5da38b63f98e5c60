/*
 * Decides which files of a scanned folder become start entries and lays out each entry's line.
 * NeverScannedName refuses names whatever the masks say, MatchesAnyMask applies the masks, and
 * EkdNameFault checks that a name can stand in the EKD name field. MakeScanEntryLine builds the
 * line from fixed columns: its size text comes from ScanSizeText, which tries SizeWithCommas and
 * then plain digits, and its date comes from EkdDate. ScanSkipText and ScanNameFaultText put the
 * skip and fault reasons into words for a report.
 */
#include "start/scan_entry.h"

#include <array>
#include <utility>

#include "core/ekd_layout.h"
#include "core/text_fields.h"
#include "platform/ascii_case.h"

namespace {

// The longest name that fits the EKD name field with the blank after it.
constexpr std::size_t MaxScanName = 12;
// The position (from 0) after which a first dot makes a name invalid: at most 8 characters
// before the dot.
constexpr std::size_t LastDotAt = 8;

// The files that describe other files: never entries of their own.
constexpr std::array<std::string_view, 5> ListingNames = {"FILE_ID.DIZ", "DESC.SDI", "FILE_ID.ANS",
                                                          "FILES.BBS", "DESCRIPT.ION"};
// The program's own temporary new files are ".<name>.<unique>.tmp" (hidden in any case);
// GETDIZ.BAT extracts through "FILE_ID.DIZ.XXXXXX" (mktemp).
constexpr std::string_view ProgramTempSuffix = ".TMP";
// Matched only at one exact length, the stem plus six unique characters, so "FILE_ID.DIZ.BAK" (15
// bytes) is an ordinary name and not a temporary file.
constexpr std::string_view DizTempStem = "FILE_ID.DIZ.";
constexpr std::size_t DizTempUnique = 6;

}  // namespace

const char* ScanSkipText(ScanSkip skip) {
  switch (skip) {
    case ScanSkip::Taken:
      return "taken";
    case ScanSkip::SubFolder:
      return "a folder";
    case ScanSkip::NotRegular:
      return "not a regular file";
    case ScanSkip::Hidden:
      return "hidden (name begins with \".\")";
    case ScanSkip::ListingFile:
      return "a listing or description file";
    case ScanSkip::TemporaryFile:
      return "a temporary file";
    case ScanSkip::OwnFile:
      return "a file of this run";
    case ScanSkip::NoMaskMatch:
      return "matches no mask";
    case ScanSkip::BadName:
      return "not a valid name";
    case ScanSkip::SizeTooWide:
      return "size does not fit beside the name";
  }
  // Reached only for a value outside the enumerators; the report then shows an empty reason.
  return "";
}

const char* ScanNameFaultText(ScanNameFault fault) {
  switch (fault) {
    case ScanNameFault::None:
      return "valid";
    case ScanNameFault::TooLong:
      return "longer than 12 characters";
    case ScanNameFault::Blank:
      return "blank in name";
    case ScanNameFault::BadChar:
      return "bad character in name";
    case ScanNameFault::LeadingDot:
      return "name begins with \".\"";
    case ScanNameFault::LateDot:
      return "more than 8 characters before the dot";
    case ScanNameFault::ControlByte:
      return "control character in name";
  }
  return "";
}

// Checks run in a fixed order and the first one that fails is the result, so a long name that also
// holds blanks is TooLong, not Blank. An empty name passes every check and gives None.
ScanNameFault EkdNameFault(std::string_view name) {
  static constexpr ByteSet bad_chars(BadNameChars);
  if (name.size() > MaxScanName) return ScanNameFault::TooLong;
  if (name.find(' ') != std::string_view::npos) return ScanNameFault::Blank;
  if (bad_chars.AnyOf(name)) return ScanNameFault::BadChar;
  for (const char byte : name) {
    // The cast keeps bytes from 128 up, which are negative where char is signed, from counting as
    // control bytes; only 0 to 31 do.
    if (static_cast<unsigned char>(byte) < 32) return ScanNameFault::ControlByte;
  }
  if (name.find(FoldMark) != std::string_view::npos) return ScanNameFault::ControlByte;
  const std::size_t dot = name.find('.');
  if (dot == 0) return ScanNameFault::LeadingDot;
  // `dot` is the index of the first dot, so 8 means eight characters before it: "12345678.ZIP"
  // passes and "123456789.ZI" (dot at 9) is LateDot. Later dots are not checked.
  if (dot != std::string_view::npos && dot > LastDotAt) return ScanNameFault::LateDot;
  return ScanNameFault::None;
}

ScanSkip NeverScannedName(std::string_view name) {
  // A leading dot is tested before the listing names. "." and ".TMP" are Hidden, because the
  // temporary rule needs at least one byte before the suffix.
  if (!name.empty() && name[0] == '.') {
    const bool temporary =
        name.size() > ProgramTempSuffix.size() &&
        SameIgnoringCase(name.substr(name.size() - ProgramTempSuffix.size()), ProgramTempSuffix);
    return temporary ? ScanSkip::TemporaryFile : ScanSkip::Hidden;
  }
  for (std::string_view listing : ListingNames) {
    if (SameIgnoringCase(name, listing)) return ScanSkip::ListingFile;
  }
  if (name.size() == DizTempStem.size() + DizTempUnique &&
      SameIgnoringCase(name.substr(0, DizTempStem.size()), DizTempStem)) {
    return ScanSkip::TemporaryFile;
  }
  return ScanSkip::Taken;
}

// Trace of "AAB" against "*AB": the star is noted and 'A' matches, then 'B' fails against the
// second 'A', so the star takes that 'A' and matching restarts from the second name byte, where
// "AB" then matches to the end.
bool MatchesMask(std::string_view name, std::string_view mask) {
  // Greedy with one point of return: the last "*" takes one more character when the rest
  // fails, which is enough for "*" (any run) and keeps the match linear in practice.
  std::size_t at = 0;
  std::size_t in_mask = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_at = 0;
  while (at < name.size()) {
    if (in_mask < mask.size() && mask[in_mask] == '*') {
      star = in_mask++;
      star_at = at;
    } else if (in_mask < mask.size() &&
               (mask[in_mask] == '?' || UpperByte(mask[in_mask]) == UpperByte(name[at]))) {
      ++in_mask;
      ++at;
    } else if (star != std::string_view::npos) {
      // Backtrack: the mask restarts just after the last star, and that star swallows one more
      // name byte. Earlier stars are never revisited.
      in_mask = star + 1;
      at = ++star_at;
    } else {
      return false;
    }
  }
  while (in_mask < mask.size() && mask[in_mask] == '*') ++in_mask;
  return in_mask == mask.size();
}

// Each comma-separated piece is trimmed, and an empty piece is skipped and does not count as a
// mask. any_mask stays false only when every piece was empty, so "" and " , ," match every name,
// while a list whose real masks all fail returns false.
bool MatchesAnyMask(std::string_view name, std::string_view masks) {
  bool any_mask = false;
  while (true) {
    const std::size_t comma = masks.find(',');
    const std::string_view mask = WithoutOuterBlanks(masks.substr(0, comma));
    if (!mask.empty()) {
      if (MatchesMask(name, mask)) return true;
      any_mask = true;
    }
    if (comma == std::string_view::npos) return !any_mask;
    masks.remove_prefix(comma + 1);
  }
}

std::string SizeWithCommas(std::uint64_t size) {
  const std::string digits = std::to_string(size);
  std::string text;
  text.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before digit i when the count of digits from i on is a multiple of three. For
    // 1234567 (7 digits) that is before i=1 (6 left) and i=4 (3 left), giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string EkdDate(std::time_t time) {
  std::tm parts{};
  // The fallback is also eight characters, so the date field of the line keeps its width.
  if (localtime_r(&time, &parts) == nullptr) return "00-00-00";
  // Each field falls in 0..99, so two digits always suffice. The +100 before the second modulo
  // keeps a negative year from giving a negative remainder.
  const int fields[] = {parts.tm_mon + 1, parts.tm_mday,
                        ((parts.tm_year + 1900) % 100 + 100) % 100};
  std::string date;
  for (int field : fields) {
    if (!date.empty()) date += '-';
    date += static_cast<char>('0' + field / 10);
    date += static_cast<char>('0' + field % 10);
  }
  return date;
}

std::string ScanSizeText(std::string_view name, std::uint64_t size) {
  constexpr std::size_t size_end = Ekd::SizeEndColumn;
  // One blank at least between the name and the size.
  const std::size_t room = name.size() < size_end - 1 ? size_end - 1 - name.size() : 0;
  std::string size_text = SizeWithCommas(size);
  if (size_text.size() > room) size_text = std::to_string(size);
  if (size_text.size() > room) size_text.clear();
  return size_text;
}

bool MakeScanEntryLine(std::string_view name, std::uint64_t size, std::time_t modified,
                       std::string_view description, std::string& line) {
  constexpr std::size_t size_end = Ekd::SizeEndColumn;
  const std::string size_text = ScanSizeText(name, size);
  if (size_text.empty()) return false;
  // Fields are written over a run of blanks DescColumn - 1 long, and the room check keeps the size
  // clear of the name. Unlike BuildEntryLine, trailing blanks stay, so with an empty description
  // the line ends in the blanks after the date.
  std::string made(Ekd::DescColumn - 1, ' ');
  made.replace(0, name.size(), name);
  made.replace(size_end - size_text.size(), size_text.size(), size_text);
  made.replace(Ekd::DateColumn - 1, Ekd::DateLength, EkdDate(modified));
  made += description;
  // `line` is written only here, after every step has succeeded, so a false return leaves it as
  // the caller had it.
  line = std::move(made);
  return true;
}

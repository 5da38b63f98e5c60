#include "start/listing_entry.h"

#include "core/ekd_layout.h"
#include "core/text_fields.h"

namespace {
// The longest name that stays clear of the size columns (column 13 is the separating blank).
constexpr std::size_t MaxListedNameLength = 12;
// Position (0-based) from which a dot makes a name invalid: the base name is at most 8 long.
constexpr std::size_t MaxDotIndex = 8;
}  // namespace

const char* ListedNameFault(std::string_view name) {
  static constexpr ByteSet bad_chars(BadNameChars);
  static constexpr ByteSet blanks(" \t");
  if (name.empty()) return "empty name";
  if (name.size() > MaxListedNameLength) return "name longer than 12 characters";
  if (blanks.AnyOf(name)) return "blank in name";
  if (bad_chars.AnyOf(name)) return "bad character in name";
  const std::size_t dot = name.find('.');
  if (dot == 0) return "name begins with \".\"";
  if (dot != std::string_view::npos && dot > MaxDotIndex) return "dot after position 9 in name";
  return nullptr;
}

std::string DateText(const Date& date) {
  auto two = [](int value) {
    value = ((value % 100) + 100) % 100;
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  };
  return two(date.Month) + "-" + two(date.Day) + "-" + two(date.Year);
}

std::string SizeText(unsigned long long size) { return std::to_string(size); }

const char* BuildEntryLine(std::string_view name, std::string_view size, std::string_view date,
                           std::string_view description, std::string& line) {
  line.assign(name);
  if (!size.empty()) {
    const std::size_t end = Ekd::SizeEndColumn;
    // At least one blank between name and size, or the two read back as one name. A size
    // with commas that does not fit is written without them: the same number, shorter.
    std::string digits;
    if (size.size() + name.size() >= end) {
      for (char c : size) {
        if (c != ',') digits += c;
      }
      size = digits;
    }
    if (size.size() + name.size() >= end) return "size does not fit beside the name";
    line.resize(end - size.size(), ' ');
    line.append(size);
  }
  if (!date.empty()) {
    line.resize(Ekd::DateColumn - 1, ' ');
    line.append(date);
  }
  if (!description.empty()) {
    line.resize(Ekd::DescColumn - 1, ' ');
    line.append(description);
  }
  StripTrailing(line, ' ');
  return nullptr;
}

void FillFromFile(const ListedFileLookup& lookup, std::string_view name, std::string& size,
                  std::string& date) {
  if (!size.empty() && !date.empty()) return;
  ListedFile file;
  if (!lookup || !lookup(name, file)) return;
  if (size.empty()) size = SizeText(file.Size);
  if (date.empty()) date = DateText(file.Modified);
}

std::string_view TrimmedBlanksAndTabs(std::string_view text) {
  // Plain loops: find_first_not_of with a set of two looks each byte up in the set by a call.
  while (!text.empty() && IsBlankOrTab(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrTab(text.back())) text.remove_suffix(1);
  return text;
}

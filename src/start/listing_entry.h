#pragma once

#include <string>
#include <string_view>

#include "start/listed_file.h"

// The parts shared by the readers of listings in other formats: the name check and the
// building of the EKD entry line.

// Why `name` cannot be an EKD name (longer than 12 characters, empty, a blank or a character of
// BadNameChars in it, a dot first or after position 9); null when it can.
const char* ListedNameFault(std::string_view name);

// "MM-DD-YY" of a date.
std::string DateText(const Date& date);

// The size as a listing without one shows it: the file's size in digits.
std::string SizeText(unsigned long long size);

// Builds the EKD entry line of `name` (already checked) into `line`: the size (empty: none)
// right-aligned to column 21 (without its commas when only so a blank stays between name and
// size), the date MM-DD-YY (empty: none) from column 24, the description from column 34,
// trailing blanks removed. Returns null, or why the entry cannot be built (a size that does
// not fit between the name and column 21 even without commas).
const char* BuildEntryLine(std::string_view name, std::string_view size, std::string_view date,
                           std::string_view description, std::string& line);

// A size or date that the listing line did not give, filled in from the file when `lookup`
// finds it.
void FillFromFile(const ListedFileLookup& lookup, std::string_view name, std::string& size,
                  std::string& date);

// A blank or a tab: what separates the words of a listing line.
inline bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// `text` without its leading and trailing blanks and tabs.
std::string_view TrimmedBlanksAndTabs(std::string_view text);

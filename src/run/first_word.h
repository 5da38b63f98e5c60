#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

// The options that may stand as the first word of the command line in place of a
// configuration file's name, and whether more words may follow them.
struct KnownOption {
  std::string_view name;
  bool takes_words;
};
inline constexpr KnownOption KnownOptions[] = {
    {"--help", false},
    {"--version", false},
    {"--check", true},
    {"--audit", true},
};

// The usage error of a command line (the arguments joined by blanks) whose first word begins
// with "--": an option that is not known, or one that takes no words with more words after it.
// Empty for every other command line, and when a file of the first word's name exists: that
// file is then the configuration file, as the run driver finds it.
std::string UsageError(std::string_view command_line, FileSystem& files);

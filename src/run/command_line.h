#pragma once

#include <string>

#include "platform/file_system.h"

// The command line as a run reads it: the configuration file and the option text.
struct CommandLine {
  std::string ConfigName;  // upper-cased
  // The option text, upper-cased and ended by a blank, applied as an option line before the
  // configuration file's first run.
  std::string Options;
  // The bytes at the start of Options that are the configuration name (a name without "/"
  // is applied as options too, where it can do nothing).
  std::size_t ConfigWordLength = 0;
};

constexpr const char* DefaultConfigName = "TALVEX.CFG";

// Reads a command line (the arguments joined by blanks). Its first word names the
// configuration file unless it begins with "/": then it is an option and TALVEX.CFG is read,
// except when the word names an existing file (an absolute path), which is the configuration
// file then and takes no part in the options.
CommandLine ReadCommandLine(const std::string& command_line, FileSystem& files);

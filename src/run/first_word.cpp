/*
 * Decides whether a command line's first word is a mistyped option: it cuts out that word, looks
 * it up in KnownOptions, and lets an existing file of that name win over both error messages.
 */
#include "run/first_word.h"

#include "run/command_line.h"

std::string UsageError(std::string_view command_line, FileSystem& files) {
  const std::size_t begin = command_line.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const std::size_t end = command_line.find(' ', begin);
  const std::string_view word = command_line.substr(begin, end - begin);
  if (!word.starts_with("--")) return {};
  // With `end` at npos (a single word) the search starts past the end and finds nothing, so
  // more_words is false.
  const bool more_words = command_line.find_first_not_of(' ', end) != std::string_view::npos;

  const KnownOption* known = nullptr;
  for (const KnownOption& option : KnownOptions) {
    if (option.name == word) known = &option;
  }
  if (known != nullptr && (known->takes_words || !more_words)) return {};

  // A file of that name is the configuration file, as the run driver finds it.
  if (files.Exists(ReadCommandLine(std::string(command_line), files).ConfigName)) return {};

  const std::string option(word);
  if (known != nullptr) {
    return "talvex: " + option + " takes no further words (see talvex --help)";
  }
  return "talvex: unknown option " + option + " (see talvex --help)";
}

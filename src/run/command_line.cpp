/*
 * Splits a command line into the configuration name and the option text, deciding from the first
 * word whether that word names the file or is itself an option.
 */
#include "run/command_line.h"

#include "core/text_fields.h"

CommandLine ReadCommandLine(const std::string& command_line, FileSystem& files) {
  CommandLine result;
  std::string command = command_line;
  std::size_t first = command.find_first_not_of(' ');
  command.erase(0, first == std::string::npos ? command.size() : first);
  UpperCase(command);
  // The trailing blank makes find(' ') always end the first word. An all-blank line becomes just "
  // " of size 1, which leaves the word empty.
  command += ' ';
  std::string word;
  if (command.size() > 1) {
    word = command.substr(0, command.find(' '));
    TrimBlanks(word);
  }
  result.ConfigName = word;
  result.Options = command;
  result.ConfigWordLength = word.size();
  if (word.empty()) {
    result.ConfigName = DefaultConfigName;
  } else if (word[0] == '/') {
    if (files.Exists(word)) {
      // Its folder names ("/BATCH/" in "/SRV/BATCH/NIGHTLY.CFG") must not turn options on.
      result.Options.erase(0, word.size());
    } else {
      result.ConfigName = DefaultConfigName;
    }
    result.ConfigWordLength = 0;
  }
  return result;
}

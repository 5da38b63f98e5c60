/*
 * Chooses how the console is shown. Standard output is probed for being a terminal, for TERM and
 * for its window size. A TerminalRenderer is built only when WantsTerminalRenderer accepts those
 * facts, and only then is the locale's character set looked up for it. Otherwise, a PlainRenderer
 * writes to standard output and standard error.
 */
#include "console/renderer_choice.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/plain_renderer.h"
#include "console/terminal_renderer.h"

namespace {

OutputFacts ProbeStandardOutput() {
  OutputFacts facts;
  facts.is_terminal = ::isatty(STDOUT_FILENO) == 1;
  facts.term = std::getenv("TERM");
  winsize size{};
  // The size is asked only of a terminal; when the query fails, both sizes stay 0, which
  // WantsTerminalRenderer rejects.
  if (facts.is_terminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    facts.columns = size.ws_col;
    facts.rows = size.ws_row;
  }
  return facts;
}

// Reads the character set of the user's locale and puts the previous locale back, so that
// nothing else in the program runs under it.
bool LocaleIsUtf8() {
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  // Copied because the next setlocale call may overwrite the string it returns.
  const std::string saved = previous != nullptr ? previous : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = ::nl_langinfo(CODESET);
    utf8 = codeset != nullptr && IsUtf8Codeset(codeset);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace

bool WantsTerminalRenderer(const OutputFacts& facts) {
  if (!facts.is_terminal || facts.term == nullptr) return false;
  const std::string_view term = facts.term;
  return !term.empty() && term != "dumb" && facts.columns >= 80 && facts.rows >= 25;
}

bool IsUtf8Codeset(std::string_view codeset) {
  std::string folded;
  for (char byte : codeset) {
    if (byte == '-' || byte == '_') continue;
    // Dashes and underscores are dropped and ASCII capitals lowered, so "UTF-8", "utf_8" and
    // "Utf8" all fold to "utf8".
    folded += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
  }
  return folded == "utf8";
}

std::unique_ptr<ConsoleRenderer> MakeConsoleRenderer() {
  if (WantsTerminalRenderer(ProbeStandardOutput())) {
    return std::make_unique<TerminalRenderer>(STDOUT_FILENO, LocaleIsUtf8());
  }
  return std::make_unique<PlainRenderer>(STDOUT_FILENO, STDERR_FILENO);
}

/*
 * Table tests for the renderer choice: each case pairs output facts (terminal or not, TERM,
 * columns, rows) or a codeset name with the expected answer, and a failing case prints its facts.
 */
#include "console/renderer_choice.h"

#include <gtest/gtest.h>

namespace {

// In these cases, one column or one row short of 80x25 rules the terminal renderer out, as do an
// unset, empty or "dumb" TERM and an output that is no terminal.
TEST(RendererChoiceTest, TerminalOnlyForACapableTerminalWithAWholeScreen) {
  const struct {
    OutputFacts facts;
    bool terminal;
  } cases[] = {
      {{true, "xterm", 80, 25}, true},   {{true, "screen-256color", 200, 60}, true},
      {{false, "xterm", 80, 25}, false},  // a pipe or a file
      {{true, nullptr, 80, 25}, false},   // TERM unset
      {{true, "", 80, 25}, false},       {{true, "dumb", 80, 25}, false},
      {{true, "xterm", 79, 25}, false},  // the screen would not fit
      {{true, "xterm", 80, 24}, false},  {{true, "xterm", 0, 0}, false},  // window size unknown
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WantsTerminalRenderer(c.facts), c.terminal)
        << (c.facts.term ? c.facts.term : "(unset)") << " " << c.facts.columns << "x"
        << c.facts.rows << " tty=" << c.facts.is_terminal;
  }
}

// Case and the hyphen may vary in the accepted names, while UTF-16 and the empty name are refused.
TEST(RendererChoiceTest, RecognisesUtf8CodesetNames) {
  const struct {
    const char* codeset;
    bool utf8;
  } cases[] = {
      {"UTF-8", true},           {"utf8", true},        {"UTF8", true},    {"utf-8", true},
      {"ANSI_X3.4-1968", false}, {"ISO-8859-1", false}, {"UTF-16", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUtf8Codeset(c.codeset), c.utf8) << c.codeset;
}

}  // namespace

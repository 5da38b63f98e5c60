#include "run/first_word.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"

namespace {

struct FirstWordCase {
  const char* command_line;
  std::string error;
};

TEST(FirstWordTest, OnlyUnknownDoubleDashWordsWithoutAFileAreUsageErrors) {
  MemoryFileSystem files;
  files.Files["--ODD.CFG"] = "";
  files.Files["--HELP"] = "";  // a configuration file named like an option
  const FirstWordCase cases[] = {
      {"", ""},
      {"   ", ""},
      {"T.CFG /BATCH", ""},
      {"/BATCH --bogus", ""},  // only the first word is looked at
      {"-x", ""},              // one dash: a configuration file's name as ever
      {"--help", ""},
      {"--version", ""},
      {"  --version  ", ""},
      {"--bogus", "talvex: unknown option --bogus (see talvex --help)"},
      {" --bogus /BATCH", "talvex: unknown option --bogus (see talvex --help)"},
      {"--", "talvex: unknown option -- (see talvex --help)"},
      {"--HELP2", "talvex: unknown option --HELP2 (see talvex --help)"},
      {"--Version", "talvex: unknown option --Version (see talvex --help)"},
      {"--version extra", "talvex: --version takes no further words (see talvex --help)"},
      // An existing file is the configuration file, found by its upper-cased name.
      {"--odd.cfg", ""},
      {"--odd.cfg /BATCH", ""},
      {"--help extra", ""},
  };
  for (const FirstWordCase& c : cases) {
    EXPECT_EQ(UsageError(c.command_line, files), c.error) << "'" << c.command_line << "'";
  }
  files.Files.erase("--HELP");
  EXPECT_EQ(UsageError("--help extra", files),
            "talvex: --help takes no further words (see talvex --help)");
}

}  // namespace

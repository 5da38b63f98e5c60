/*
 * Checks how ReadCommandLine chooses the configuration and the option text, using a memory file
 * system that holds one configuration file.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"

namespace {

TEST(CommandLineTest, FirstWordNamesTheConfigurationUnlessItIsAnOption) {
  MemoryFileSystem files;
  files.Files["/SRV/BATCH/NIGHTLY.CFG"] = "";
  struct Case {
    const char* line;
    const char* config;
    const char* options;
    std::size_t config_word;
  };
  // Leading blanks are dropped before the first word is measured, so MY.CFG has length 6.
  // /SRV/OTHER.CFG does not exist, so it stays in the options and TALVEX.CFG is read.
  const Case cases[] = {
      {"", "TALVEX.CFG", " ", 0},
      {"  my.cfg /batch", "MY.CFG", "MY.CFG /BATCH ", 6},
      {"/batch /newlen=80", "TALVEX.CFG", "/BATCH /NEWLEN=80 ", 0},
      {"/srv/batch/nightly.cfg /newlen=80", "/SRV/BATCH/NIGHTLY.CFG", " /NEWLEN=80 ", 0},
      {"/srv/other.cfg", "TALVEX.CFG", "/SRV/OTHER.CFG ", 0},
  };
  for (const Case& c : cases) {
    const CommandLine command = ReadCommandLine(c.line, files);
    EXPECT_EQ(command.ConfigName, c.config) << c.line;
    EXPECT_EQ(command.Options, c.options) << c.line;
    EXPECT_EQ(command.ConfigWordLength, c.config_word) << c.line;
  }
}

}  // namespace

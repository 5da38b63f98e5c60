// The saved inputs of the fuzz targets (tests/fuzz/corpus/<target>/) run as ordinary tests
// through the same checks as the fuzzers, and the checks themselves are shown to catch wrong
// results.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/check_support.h"
#include "support/fuzz_checks.h"
#include "support/options_checks.h"
#include "support/program.h"
#include "support/run_checks.h"

namespace {

// Gathers the saved inputs of one target from the source tree, skipping subfolders; sorting keeps
// the order of failures the same from run to run, since directory_iterator gives no order.
std::vector<std::filesystem::path> CorpusFiles(const std::string& target) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder =
      std::filesystem::path(TALVEX_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / target;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCorpus, OptionsInputsKeepTheInvariants) {
  const auto files = CorpusFiles("options");
  // Needing at least five inputs keeps a nearly empty corpus folder from passing with almost
  // nothing checked.
  ASSERT_GE(files.size(), 5u);
  for (const auto& path : files) {
    EXPECT_EQ(fuzz::CheckOptions(ReadFile(path)), "") << path.filename();
  }
}

TEST(FuzzCorpus, RunInputsKeepTheInvariants) {
  const auto files = CorpusFiles("run");
  ASSERT_GE(files.size(), 5u);
  for (const auto& path : files) {
    EXPECT_EQ(fuzz::CheckRun(ReadFile(path)), "") << path.filename();
  }
}

TEST(FuzzCorpus, ArchiveInputsKeepTheInvariants) {
  const auto files = CorpusFiles("archive");
  ASSERT_GE(files.size(), 5u);
  int taken_zip = 0, taken_seven = 0;
  for (const auto& path : files) {
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(fuzz::CheckArchive(bytes), "") << path.filename();
    // 1 << 20 is 1,048,576, the same limit for both archive types.
    constexpr std::size_t Limit = 1 << 20;
    // Each comparison counts as 0 or 1, so the counters tally the inputs whose member was taken.
    taken_zip +=
        fuzz::ReadFuzzedArchive(bytes, ArchiveType::Zip, Limit).result == MemberRead::Taken;
    taken_seven +=
        fuzz::ReadFuzzedArchive(bytes, ArchiveType::SevenZip, Limit).result == MemberRead::Taken;
  }
  // The saved inputs reach the member data of both types, not only the refusals.
  EXPECT_GE(taken_zip, 4);
  EXPECT_GE(taken_seven, 1);
}

// The checks must be able to fail: each oracle is compared with a known answer, and a
// difference between settings and model is reported.

TEST(FuzzChecks, TargetFormMovesTheLastThreeCharacters) {
  // The last three characters become the code in columns 74 to 76, and the rest, less its trailing
  // blank, is fitted to 73. A one-character line is fitted to 73 blanks plus "*  ", and an
  // 80-character line loses x's until 73 remain.
  EXPECT_EQ(fuzz::TargetForm("* Comment ABC", 76), fuzz::Fit("* Comment", 73) + "ABC");
  EXPECT_EQ(fuzz::TargetForm("*", 76), std::string(73, ' ') + "*  ");
  EXPECT_EQ(fuzz::TargetForm(std::string(77, 'x') + "CAT", 76), std::string(73, 'x') + "CAT");
}

TEST(FuzzChecks, TextLinesFollowTheReadingRules) {
  // A line ends at LF; one CR before it is removed, and any other CR is kept. A final line without
  // LF is still a line.
  EXPECT_EQ(fuzz::TextLines("a\r\nb\r\r\n\nc\r"),
            (std::vector<std::string>{"a", "b\r", "", "c\r"}));
  // A \x1a inside a line stays in it, while the two after the last LF give no line.
  EXPECT_EQ(fuzz::TextLines("a\nb\x1a"
                            "c\n\x1a\x1a"),
            (std::vector<std::string>{"a",
                                      "b\x1a"
                                      "c"}));
  EXPECT_TRUE(fuzz::TextLines("").empty());
}

TEST(FuzzChecks, StartModelGathersExtendedLinesByMode) {
  RunSettings after;
  // In the default mode " before" and " a1" both go to A. " b0", after the empty line, goes to B,
  // and "* note" makes no entry.
  const std::vector<std::string> lines = {" before", "A", " a1", "", " b0", "B", "* note"};
  fuzz::StartModel model = fuzz::ReadStartModel(lines, after);
  ASSERT_EQ(model.entries.size(), 2u);
  EXPECT_EQ(model.entries[0].ext, (std::vector<std::string>{" before", " a1"}));
  EXPECT_EQ(model.entries[1].ext, (std::vector<std::string>{" b0"}));
  RunSettings before;
  before.ExtendedBeforeName = true;
  // When extended lines stand before the name, lines after the last entry belong to none.
  model = fuzz::ReadStartModel({"A", " b1", " b2", "B", " dropped"}, before);
  ASSERT_EQ(model.entries.size(), 2u);
  EXPECT_TRUE(model.entries[0].ext.empty());
  EXPECT_EQ(model.entries[1].ext, (std::vector<std::string>{" b1", " b2"}));
}

TEST(FuzzChecks, ModelledEntryKeepsTheNearestFoldedPieces) {
  RunSettings s;
  s.ExtendedBeforeName = true;
  std::string folded = "E";
  // Each piece is a letter after two 0xff bytes, giving thirty pieces after "E".
  for (int k = 0; k < 30; ++k) folded += std::string("\xff\xff") + static_cast<char>('A' + k);
  fuzz::EntryLines lines = fuzz::ModelEntry({folded, {}, {}}, s, 76);
  // Only the 23 pieces nearest the entry are kept. 'A' + 22 is 'W', so the farthest kept piece
  // comes first.
  ASSERT_EQ(lines.ext.size(), 23u);
  EXPECT_EQ(lines.ext.front(), fuzz::Fit("W", 73) + "  .");  // the 23rd piece, farthest first
  EXPECT_EQ(lines.ext.back(), fuzz::Fit("A", 73) + "  .");
  EXPECT_EQ(lines.entry, fuzz::Fit("E", 73) + "UNC");
}

TEST(FuzzChecks, ModelledEntryTakesAddedFieldsAndReplacement) {
  RunSettings s;
  // The added date replaces 12-01-93, and UNC is replaced by NEW through the two lists.
  s.AddDate = "01-02-94";
  s.OldCatList = ",UNC,";
  s.NewCatList = ",NEW,";
  const std::string line = "FILE.ZIP        1,234  12-01-93  A file";
  EXPECT_EQ(fuzz::ModelEntry({line, {}, {}}, s, 76).entry,
            fuzz::Fit("FILE.ZIP        1,234  01-02-94  A file", 73) + "NEW");
}

TEST(FuzzChecks, OptionModelDifferencesAreReported) {
  RunSettings settings;
  fuzz::OptionsModel model;
  // Default settings and a default model give no difference.
  EXPECT_EQ(fuzz::CompareWithModel(settings, model), "");
  settings.Batch = true;
  settings.OldCatList = ",ABC,";
  EXPECT_NE(fuzz::CompareWithModel(settings, model), "");
  EXPECT_NE(fuzz::SettingsInvariants(settings), "");  // the lists differ in length
  settings.StartDir = "a b";
  // The report names the offending character class in its text.
  EXPECT_NE(fuzz::SettingsInvariants(settings).find("small letter"), std::string::npos);
}

TEST(FuzzChecks, OptionModelCountsBlockLines) {
  fuzz::OptionsModel model;
  // "ABC XYZ" gives one old/new pair, and "DE" adds to neither list. The count of 5 takes in the
  // block, END and /run.
  const std::vector<std::string> lines = {"/REPLACECAT=", "ABC XYZ", "DE", "END", "/run"};
  std::size_t next = 0;
  EXPECT_EQ(model.ReadRun(lines, &next), 5);
  EXPECT_EQ(model.OldCatList, ",ABC,");
  EXPECT_EQ(model.NewCatList, ",XYZ,");
}

}  // namespace

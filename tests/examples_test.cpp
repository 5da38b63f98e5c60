// Every ready example under examples/ runs as shipped (with the shipped GETDIZ.BAT, after its
// MAKEZIPS.SH where it has one) and gives the new directory kept in its expected/ folder.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/program.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Examples() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(TALVEX_SOURCE_DIR) / "examples")) {
    if (fs::is_directory(entry.path() / "expected")) names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ExampleTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleTest, GivesItsExpectedNewDirectory) {
  const fs::path source = fs::path(TALVEX_SOURCE_DIR) / "examples" / GetParam();
  ScratchFolder folder;
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().filename() != "expected")
      fs::copy(entry.path(), folder / entry.path().filename());
  }
  fs::copy_file(source.parent_path() / "GETDIZ.BAT", folder / "GETDIZ.BAT",
                fs::copy_options::overwrite_existing);
  // Archives that an example makes rather than ships.
  if (fs::exists(folder / "MAKEZIPS.SH")) {
    Child make;
    make.folder = folder.Path();
    make.argv = {"sh", "MAKEZIPS.SH"};
    ASSERT_EQ(RunChild(make), 0) << GetParam() << ": MAKEZIPS.SH (needs zip and bsdtar)";
  }
  Child child;
  child.folder = folder.Path();
  EXPECT_EQ(RunChild(child), 0) << GetParam();
  for (const auto& entry : fs::directory_iterator(source / "expected")) {
    EXPECT_EQ(ReadFile(folder / entry.path().filename()), ReadFile(entry.path()))
        << GetParam() << ": " << entry.path().filename();
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& example) {
  std::string name = example.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(Examples()), CaseName);

}  // namespace

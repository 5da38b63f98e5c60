// Every ready example under examples/ runs as shipped (with the shipped GETDIZ.BAT) and gives
// the new directory kept in its expected/ folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  char name[] = "/tmp/talvex-example-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const fs::path folder = name;
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().filename() != "expected")
      fs::copy(entry.path(), folder / entry.path().filename());
  }
  fs::copy_file(source.parent_path() / "GETDIZ.BAT", folder / "GETDIZ.BAT",
                fs::copy_options::overwrite_existing);

  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl(TALVEX_BINARY, TALVEX_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << GetParam();
  for (const auto& entry : fs::directory_iterator(source / "expected")) {
    EXPECT_EQ(ReadFile(folder / entry.path().filename()), ReadFile(entry.path()))
        << GetParam() << ": " << entry.path().filename();
  }
  fs::remove_all(folder);
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& example) {
  std::string name = example.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(Examples()), CaseName);

}  // namespace

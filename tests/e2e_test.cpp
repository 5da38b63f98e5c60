// End-to-end cases: each folder of tests/cases runs the real program in a fresh temporary
// folder and compares what it leaves behind, byte for byte.
//
// A case folder holds:
//   args      the command line, one argument per line (absent or empty: no arguments)
//   stdin     fed to standard input (absent: /dev/null)
//   in/       copied into the temporary folder, which becomes the current folder
//   expected/ every file that must be in the folder afterwards, with its exact bytes and its
//             execute bit; any other file found there (a leftover temporary file, say) fails
//             the case
//   stdout    the expected standard output (absent: none)
//   stderr    the expected standard error (absent: none)
//   status    the expected exit status (required)
//
// With TALVEX_E2E_KEEP set in the environment, the folder of a failed case is kept.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/program.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr auto TimeLimit = std::chrono::seconds(20);

fs::path CasesFolder() { return fs::path(TALVEX_SOURCE_DIR) / "tests" / "cases"; }

// The folder names under tests/cases, in byte order.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(CasesFolder(), error)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct FileState {
  std::string bytes;
  bool executable = false;  // the owner's execute bit, the one mode bit git keeps
};

// Every regular file below `root`, by its path relative to `root`.
std::map<std::string, FileState> FileTree(const fs::path& root) {
  std::map<std::string, FileState> tree;
  std::error_code error;
  if (!fs::exists(root, error)) return tree;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file() && !it->is_symlink()) continue;
    FileState& state = tree[fs::relative(it->path(), root).generic_string()];
    state.bytes = ReadWhole(it->path()).value_or("<unreadable>");
    state.executable =
        (fs::status(it->path()).permissions() & fs::perms::owner_exec) != fs::perms::none;
  }
  return tree;
}

// Bytes shown so that CR, NUL, 255 and other control bytes are visible in a failure message.
std::string Visible(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      shown += "\\n\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\\') {
      shown += "\\\\";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

// Where two texts part: the line number and both lines, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const std::size_t line = std::count(expected.begin(), expected.begin() + at, '\n') + 1;
  const std::size_t line_start = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = (line_start == std::string::npos || at == 0) ? 0 : line_start + 1;
  auto line_of = [from](const std::string& text) {
    if (from >= text.size()) return std::string("<end>");
    std::size_t end = text.find('\n', from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
  };
  std::ostringstream message;
  message << "first difference at byte " << at << ", line " << line
          << "\n  expected: " << Visible(line_of(expected))
          << "\n  actual:   " << Visible(line_of(actual));
  return message.str();
}

// The lines of an `args` file; a final line end closes the last argument.
std::vector<std::string> ArgumentLines(const std::string& text) {
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, Case) {
  const fs::path case_folder = CasesFolder() / GetParam();
  const std::optional<std::string> status_text = ReadWhole(case_folder / "status");
  ASSERT_TRUE(status_text.has_value()) << "the case has no status file: " << case_folder;
  const int expected_status = std::stoi(*status_text);

  ScratchFolder scratch;  // the program's standard streams, outside the folder it works in
  ScratchFolder work;
  ASSERT_FALSE(scratch.Path().empty());
  ASSERT_FALSE(work.Path().empty());

  std::error_code error;
  if (fs::exists(case_folder / "in")) {
    fs::copy(case_folder / "in", work.Path(), fs::copy_options::recursive, error);
    ASSERT_FALSE(error) << "copying in/: " << error.message();
  }
  Child child;
  child.argv = ArgumentLines(ReadWhole(case_folder / "args").value_or(""));
  child.argv.insert(child.argv.begin(), TALVEX_BINARY);
  child.folder = work.Path();
  if (fs::exists(case_folder / "stdin")) child.input_file = case_folder / "stdin";
  child.output = scratch / "stdout";
  child.error = scratch / "stderr";
  child.plain = true;
  const int status = RunChildWithin(child, TimeLimit);
  ASSERT_NE(status, -1) << "the program ran longer than " << TimeLimit.count()
                        << " s and was killed";
  ASSERT_LT(status, 1000) << "the program was ended by signal " << status - 1000;

  bool failed = false;
  auto check_text = [&failed](const char* what, const std::string& expected,
                              const std::string& actual) {
    if (expected == actual) return;
    failed = true;
    ADD_FAILURE() << what << " differs: " << FirstDifference(expected, actual)
                  << "\n--- expected ---\n"
                  << Visible(expected) << "\n--- actual ---\n"
                  << Visible(actual);
  };

  EXPECT_EQ(status, expected_status) << "exit status";
  failed |= status != expected_status;
  check_text("standard output", ReadWhole(case_folder / "stdout").value_or(""),
             ReadWhole(scratch / "stdout").value_or(""));
  check_text("standard error", ReadWhole(case_folder / "stderr").value_or(""),
             ReadWhole(scratch / "stderr").value_or(""));

  const std::map<std::string, FileState> expected_files = FileTree(case_folder / "expected");
  const std::map<std::string, FileState> actual_files = FileTree(work.Path());
  for (const auto& [name, expected] : expected_files) {
    auto found = actual_files.find(name);
    if (found == actual_files.end()) {
      failed = true;
      ADD_FAILURE() << "missing file " << name;
      continue;
    }
    check_text(("file " + name).c_str(), expected.bytes, found->second.bytes);
    if (found->second.executable != expected.executable) {
      failed = true;
      ADD_FAILURE() << "file " << name << " should " << (expected.executable ? "" : "not ")
                    << "be executable";
    }
  }
  for (const auto& [name, actual] : actual_files) {
    if (expected_files.count(name) == 0) {
      failed = true;
      ADD_FAILURE() << "unexpected file " << name << ":\n" << Visible(actual.bytes);
    }
  }
  if (failed && std::getenv("TALVEX_E2E_KEEP") != nullptr) {
    work.Keep();
    std::printf("The folder of the failed case is kept: %s\n", work.Path().c_str());
  }
}

// gtest names may hold only letters, digits and underscores; case folders are named so.
std::string CaseTestName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(CaseNames()), CaseTestName);

TEST(EndToEndCases, FolderHoldsCases) {
  EXPECT_FALSE(CaseNames().empty()) << "no case folders under " << CasesFolder();
}

}  // namespace

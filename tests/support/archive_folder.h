#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_folder.h"

// Tests over archives made at test time by zip and bsdtar in a scratch folder; skipped where
// those programs are missing.
class ArchiveFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    if (Shell("command -v zip && command -v bsdtar") != 0) GTEST_SKIP() << "zip or bsdtar missing";
  }
  // Runs `command` in the scratch folder, its output discarded; gives its status.
  int Shell(const std::string& command) {
    return std::system(
        ("cd '" + folder_.Path() + "' && (" + command + ") >/dev/null 2>&1").c_str());
  }
  // Makes `archive` with zip from members given as name (sub-folders made as needed) and text,
  // in that order, each touched to `times[i]` (UTC) when one is given; `options` go to zip.
  // The members are left in the folder "work".
  void Zip(const std::string& archive,
           const std::vector<std::pair<std::string, std::string>>& members,
           const std::string& options = "", const std::vector<std::string>& times = {}) {
    ASSERT_EQ(Shell("rm -rf work && mkdir work"), 0);
    std::string names;
    for (std::size_t i = 0; i < members.size(); ++i) {
      const auto& [name, text] = members[i];
      const std::string::size_type slash = name.rfind('/');
      if (slash != std::string::npos) Shell("mkdir -p 'work/" + name.substr(0, slash) + "'");
      folder_.Write("work/" + name, text);
      if (i < times.size()) {
        ASSERT_EQ(Shell("TZ=UTC0 touch -d '" + times[i] + "' 'work/" + name + "'"), 0);
      }
      names += " '" + name + "'";
    }
    ASSERT_EQ(Shell("cd work && zip -q " + options + " ../" + archive + names), 0) << archive;
  }

  ScratchFolder folder_;
};

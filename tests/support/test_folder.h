#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder under /tmp for one test, removed with all it holds when the test ends.
class TestFolder {
 public:
  TestFolder() {
    std::string pattern = "/tmp/talvex_platform_XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TestFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // Empty when the folder could not be made.
  const std::string& Path() const { return path_; }
  // `name` inside the folder, as an absolute path.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void MakeFolder(const std::string& name) const { mkdir((*this / name).c_str(), 0777); }
  void Write(const std::string& name, const std::string& contents) const {
    if (std::FILE* file = std::fopen((*this / name).c_str(), "wb")) {
      std::fwrite(contents.data(), 1, contents.size(), file);
      std::fclose(file);
    }
  }
  // The whole file, or "<missing>" when it cannot be read.
  std::string Read(const std::string& name) const {
    std::FILE* file = std::fopen((*this / name).c_str(), "rb");
    if (file == nullptr) return "<missing>";
    std::string contents;
    char block[4096];
    for (std::size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0;) {
      contents.append(block, count);
    }
    std::fclose(file);
    return contents;
  }
  // The names in the folder (or in `subfolder` of it) in byte order, separated by blanks.
  std::string Listing(const std::string& subfolder = "") const {
    std::vector<std::string> sorted;
    std::error_code ignored;
    const std::string listed = subfolder.empty() ? path_ : *this / subfolder;
    for (const auto& entry : std::filesystem::directory_iterator(listed, ignored)) {
      sorted.push_back(entry.path().filename().string());
    }
    std::sort(sorted.begin(), sorted.end());
    std::string names;
    for (const auto& name : sorted) names += (names.empty() ? "" : " ") + name;
    return names;
  }

 private:
  std::string path_;
};

// Makes `path` the current folder for its lifetime.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& path) {
    if (char* saved = getcwd(nullptr, 0)) {
      saved_ = saved;
      std::free(saved);
    }
    changed_ = chdir(path.c_str()) == 0;
  }
  ~CurrentFolder() {
    if (changed_ && !saved_.empty() && chdir(saved_.c_str()) != 0) std::abort();
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

  // False when the folder could not be entered.
  bool Entered() const { return changed_; }

 private:
  std::string saved_;
  bool changed_ = false;
};

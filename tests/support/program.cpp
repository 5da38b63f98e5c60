#include "support/program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

ScratchFolder::ScratchFolder() {
  char name[] = "/tmp/talvex-test-XXXXXX";
  if (mkdtemp(name) != nullptr) path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::all, ignored);
  fs::remove_all(path_, ignored);
}

bool ScratchFolder::HasTemporaryFile() const {
  for (const auto& entry : fs::directory_iterator(path_)) {
    if (entry.path().filename().string().ends_with(".tmp")) return true;
  }
  return false;
}

bool ScratchFolder::WrittenBy(pid_t pid) const {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
    const std::string target = fs::read_symlink(entry.path(), ignored).string();
    if (target.starts_with(path_.string()) &&
        (target.ends_with(" (deleted)") || target.ends_with(".tmp"))) {
      return true;
    }
  }
  return false;
}

pid_t StartChild(const Child& child) {
  std::vector<std::string> argv = child.argv;
  if (argv.empty()) argv.push_back(TALVEX_BINARY);
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(child.folder.c_str()) != 0) _exit(127);
  int null = open("/dev/null", O_RDWR);
  auto open_output = [null](const fs::path& path) {
    return path.empty() ? null : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  };
  dup2(child.input >= 0 ? child.input : null, 0);
  dup2(open_output(child.output), 1);
  dup2(open_output(child.error), 2);
  if (child.before_exec) child.before_exec();
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

int WaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

int RunChild(const Child& child) { return WaitChild(StartChild(child)); }

/*
 * Starts a command as a child process in a chosen folder with its standard streams redirected,
 * waits for it with or without a time limit, and gives helpers to read and write whole files and
 * to poll a condition. StartChild builds the argument and environment arrays before fork, so the
 * child only changes folder, redirects and execs. WaitChild and RunChildWithin both turn a status
 * into the exit code, or 1000 plus the signal number.
 */
#include "support/program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReadFile(const fs::path& path) { return ReadWhole(path).value_or(""); }

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

pid_t StartChild(const Child& child) {
  std::vector<std::string> argv = child.argv;
  if (argv.empty()) argv.push_back(TALVEX_BINARY);
  std::vector<std::string> environment;
  // With plain, every TERM and LC_ALL entry is dropped here and one LC_ALL=C is appended below, so
  // the child sees exactly one LC_ALL.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (child.plain && (text.starts_with("TERM=") || text.starts_with("LC_ALL="))) continue;
    environment.emplace_back(text);
  }
  if (child.plain) environment.push_back("LC_ALL=C");
  // These pointers point into argv and environment; both vectors outlive the call to execvpe.
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid != 0) return pid;
  // The child exits 127 when chdir or exec fails and 126 when a redirection fails.
  if (chdir(child.folder.c_str()) != 0) _exit(127);
  int null = open("/dev/null", O_RDWR);
  auto open_output = [null](const fs::path& path) {
    return path.empty() ? null : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  };
  // A given descriptor wins, then input_file; with input -1 and no input_file the child reads
  // /dev/null.
  const int input = child.input >= 0           ? child.input
                    : child.input_file.empty() ? null
                                               : open(child.input_file.c_str(), O_RDONLY);
  if (input < 0 || dup2(input, 0) < 0 || dup2(open_output(child.output), 1) < 0 ||
      dup2(open_output(child.error), 2) < 0) {
    _exit(126);
  }
  if (child.before_exec) child.before_exec();
  execvpe(args[0], args.data(), envp.data());
  _exit(127);
}

int WaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL (9) yields 1009.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

int RunChild(const Child& child) { return WaitChild(StartChild(child)); }

int RunChildWithin(const Child& child, std::chrono::seconds limit) {
  const pid_t pid = StartChild(child);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    // EINTR is not an error here; the next pass polls again.
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      // The killed child is reaped before returning -1.
      kill(pid, SIGKILL);
      WaitChild(pid);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool WaitFor(const std::function<bool()>& ready) {
  // 1000 tries 10 ms apart: about ten seconds, plus the time ready itself takes.
  for (int i = 0; i < 1000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

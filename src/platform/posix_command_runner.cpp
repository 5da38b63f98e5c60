#include "platform/posix_command_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/error_numbers.h"
#include "platform/interrupts.h"

namespace {

bool BeginsWithInterpreterLine(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char start[2];
  std::size_t have = 0;
  while (have < sizeof start) {
    const ssize_t count = read(fd, start + have, sizeof start - have);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    have += static_cast<std::size_t>(count);
  }
  close(fd);
  return have == sizeof start && start[0] == '#' && start[1] == '!';
}

// Owns the spawn settings: the child reads an empty input, its output goes nowhere, and it
// starts with no blocked signals and every signal at its default action, whatever this
// process has set up for itself.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_init(&attributes_);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    // A session of its own, without a controlling terminal: what the command would ask the
    // terminal (a password) fails at once instead of stopping it, and the run with it. The
    // session is also a group of its own, so that an interrupt ends everything it started.
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Ends an interrupted command: asked first, then forced when it does not end within a second.
void EndChild(pid_t child) {
  kill(-child, SIGTERM);
  int wait_status = 0;
  for (int tries = 0; tries < 100; ++tries) {
    if (waitpid(child, &wait_status, WNOHANG) != 0) return;
    usleep(10000);
  }
  kill(-child, SIGKILL);
  while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

int PosixCommandRunner::Run(const std::string& command_file, const std::string& argument) {
  std::string path = files_.Locate(command_file);
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return FileErrorNumber(errno, path);
  if (!S_ISREG(status.st_mode)) return FileError::PathFileAccess;
  // A bare name would let the shell look for it along PATH, and one starting with "-" would
  // read as an option.
  if (path.find('/') == std::string::npos) path.insert(0, "./");

  const bool direct = access(path.c_str(), X_OK) == 0 && BeginsWithInterpreterLine(path);
  std::string shell_name = "sh";
  std::string argument_copy = argument;  // posix_spawn takes non-const strings
  std::vector<char*> arguments;
  if (!direct) arguments.push_back(shell_name.data());
  arguments.push_back(path.data());
  arguments.push_back(argument_copy.data());
  arguments.push_back(nullptr);

  const SpawnSettings settings;
  pid_t child = 0;
  if (const int system_error =
          posix_spawn(&child, direct ? path.c_str() : "/bin/sh", settings.Actions(),
                      settings.Attributes(), arguments.data(), environ)) {
    return FileErrorNumber(system_error, path);  // an unstartable command runs nothing
  }
  running_child_.store(child);
  // A signal that came just before the wait began is seen here rather than after the command.
  auto end_if_interrupted = [&] {
    if (Interrupts::Pending() == 0) return;
    EndChild(child);
    running_child_.store(0);
    Interrupts::ThrowIfPending();
  };
  end_if_interrupted();
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) end_if_interrupted();
  running_child_.store(0);
  return 0;
}

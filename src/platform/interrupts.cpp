#include "platform/interrupts.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {
// The process-wide state a signal handler needs, since it can reach nothing else: the signal,
// and the write end of a pipe it writes to, so that a wait that polls the read end wakes.
volatile sig_atomic_t pending_signal = 0;
int wake_pipe[2] = {-1, -1};

void Record(int signal_number) {
  if (pending_signal == 0) pending_signal = signal_number;
  if (wake_pipe[1] >= 0) {
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(wake_pipe[1], &byte, 1);
    errno = saved_errno;
  }
}
}  // namespace

namespace Interrupts {

void Install() {
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = -1;
  struct sigaction action = {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    sigaction(signal_number, &action, nullptr);
  // A closed pipe on the output is no reason to end a run: the transcript just stops. A file
  // size limit makes the write fail (reported as a full disk) rather than end the program.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

int Pending() { return pending_signal; }

void ThrowIfPending() {
  if (pending_signal != 0) throw Interrupted{pending_signal};
}

void WaitForInput(int fd) {
  for (;;) {
    ThrowIfPending();
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) >= 0 || errno != EINTR) {
      ThrowIfPending();
      return;
    }
  }
}

void Pause(int milliseconds) {
  ThrowIfPending();
  pollfd wake = {wake_pipe[0], POLLIN, 0};
  poll(&wake, wake_pipe[0] >= 0 ? 1 : 0, milliseconds);
  ThrowIfPending();
}

}  // namespace Interrupts

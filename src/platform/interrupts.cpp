#include "platform/interrupts.h"

#include <signal.h>

#include <initializer_list>

namespace {
// The one piece of process-wide state: a signal handler can reach nothing else.
volatile sig_atomic_t pending_signal = 0;

void Record(int signal_number) {
  if (pending_signal == 0) pending_signal = signal_number;
}
}  // namespace

namespace Interrupts {

void Install() {
  struct sigaction action = {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
  // A closed pipe on the output is no reason to end a run: the transcript just stops. A file
  // size limit makes the write fail (reported as a full disk) rather than end the program.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

int Pending() { return pending_signal; }

void ThrowIfPending() {
  if (pending_signal != 0) throw Interrupted{pending_signal};
}

}  // namespace Interrupts

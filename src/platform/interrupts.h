#pragma once

// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program the way a failure does: the run's temporary
// new directory is removed, a running command is ended, and the exit status is 128 + the signal.
// The handler only records the signal. The program notices it wherever it waits or moves a
// block of data (reading or writing a block, the keyboard, a running command) and unwinds
// with Interrupted, so that the ordinary cleanup runs.
struct Interrupted {
  int Signal;
};

namespace Interrupts {
// Installs the handlers, without SA_RESTART, so that a blocking wait returns with EINTR.
void Install();
// The signal received so far, or 0.
int Pending();
// Throws Interrupted when a signal was received.
void ThrowIfPending();
// Waits until `fd` has input, or throws Interrupted when a signal comes first (also one that
// came just before the wait began, which a plain blocking read would miss).
void WaitForInput(int fd);
// Waits for `milliseconds`, or throws Interrupted as soon as a signal comes.
void Pause(int milliseconds);
}  // namespace Interrupts

#include "console/byte_sink.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

void FdSink::Write(std::string_view bytes) {
  while (!bytes.empty() && !failed_) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A descriptor left non-blocking by whoever started us: wait until it takes more.
      pollfd wait_for{fd_, POLLOUT, 0};
      ::poll(&wait_for, 1, -1);
    } else if (errno != EINTR) {
      failed_ = true;
    }
  }
}

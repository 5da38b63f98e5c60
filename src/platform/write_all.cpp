#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "platform/error_numbers.h"
#include "platform/interrupts.h"

int WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t count = write(fd, data, size);
    if (count < 0 && errno == EINTR) {
      Interrupts::ThrowIfPending();  // a pipe whose reader does not read may hold us here
      continue;
    }
    if (count < 0) return FileErrorNumber(errno, path);
    if (count == 0) return FileError::DeviceIo;  // a regular file takes at least one byte or fails
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return 0;
}

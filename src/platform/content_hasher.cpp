/*
 * Hashes a file's contents with nettle's SHA-256 in 256 KiB reads, after resolving its name and
 * refusing anything but a regular file. Bytes in memory are hashed the same way, and HexDigest
 * prints a digest as two lower-case digits per byte.
 */
#include "platform/content_hasher.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/error_numbers.h"
#include "platform/interrupts.h"
#include "platform/open_file.h"

namespace {

// Large reads: hashing runs at the speed of the disk.
constexpr std::size_t HashBlock = 256 * 1024;

}  // namespace

int PosixContentHasher::HashFile(const std::string& name, Sha256Digest* digest) {
  const std::string path = names_.Resolve(name);
  // O_NONBLOCK: a named pipe put in the file's place must not hold us at the open.
  const OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Fd() < 0) return FileErrorNumber(errno, path);
  struct stat status;
  if (fstat(file.Fd(), &status) != 0) return FileErrorNumber(errno, path);
  // Checked on the opened descriptor, so a pipe or device is refused with 75 without being read.
  if (!S_ISREG(status.st_mode)) return FileError::PathFileAccess;
  posix_fadvise(file.Fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
  sha256_ctx context;
  sha256_init(&context);
  std::vector<char> block(HashBlock);
  for (;;) {
    const ssize_t got = read(file.Fd(), block.data(), block.size());
    if (got == 0) break;
    if (got < 0) {
      // A read broken by a signal is tried again, unless an interrupt is pending, in which case it
      // throws.
      if (errno != EINTR) return FileErrorNumber(errno, path);
      Interrupts::ThrowIfPending();
      continue;
    }
    sha256_update(&context, static_cast<std::size_t>(got),
                  reinterpret_cast<const std::uint8_t*>(block.data()));
  }
  sha256_digest(&context, digest->size(), digest->data());
  return 0;
}

Sha256Digest Sha256Of(std::string_view bytes) {
  Sha256Digest digest{};
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  sha256_digest(&context, digest.size(), digest.data());
  return digest;
}

std::string HexDigest(const Sha256Digest& digest) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : digest) {
    // High nibble first: a byte 0xa5 gives "a5".
    text += Hex[byte >> 4];
    text += Hex[byte & 15];
  }
  return text;
}

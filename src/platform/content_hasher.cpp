#include "platform/content_hasher.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/error_numbers.h"
#include "platform/interrupts.h"
#include "platform/open_file.h"

namespace {

// Large reads: hashing runs at the speed of the disk.
constexpr std::size_t HashBlock = 256 * 1024;

struct DigestFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestPtr = std::unique_ptr<EVP_MD_CTX, DigestFree>;

DigestPtr NewSha256() {
  DigestPtr context(EVP_MD_CTX_new());
  if (context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) context.reset();
  return context;
}

void Finish(EVP_MD_CTX* context, Sha256Digest* digest) {
  unsigned int length = 0;
  EVP_DigestFinal_ex(context, digest->data(), &length);
}

}  // namespace

int PosixContentHasher::HashFile(const std::string& name, Sha256Digest* digest) {
  const std::string path = names_.Resolve(name);
  // O_NONBLOCK: a named pipe put in the file's place must not hold us at the open.
  const OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Fd() < 0) return FileErrorNumber(errno, path);
  struct stat status;
  if (fstat(file.Fd(), &status) != 0) return FileErrorNumber(errno, path);
  if (!S_ISREG(status.st_mode)) return FileError::PathFileAccess;
  posix_fadvise(file.Fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
  const DigestPtr context = NewSha256();
  if (!context) return FileError::PathFileAccess;
  std::vector<char> block(HashBlock);
  for (;;) {
    const ssize_t got = read(file.Fd(), block.data(), block.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno != EINTR) return FileErrorNumber(errno, path);
      Interrupts::ThrowIfPending();
      continue;
    }
    EVP_DigestUpdate(context.get(), block.data(), static_cast<std::size_t>(got));
  }
  Finish(context.get(), digest);
  return 0;
}

Sha256Digest Sha256Of(std::string_view bytes) {
  Sha256Digest digest{};
  const DigestPtr context = NewSha256();
  if (!context) return digest;
  EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
  Finish(context.get(), &digest);
  return digest;
}

std::string HexDigest(const Sha256Digest& digest) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : digest) {
    text += Hex[byte >> 4];
    text += Hex[byte & 15];
  }
  return text;
}

#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/name_resolver.h"

using Sha256Digest = std::array<unsigned char, 32>;

// Reads files whole to tell whether their contents are the same.
class ContentHasher {
 public:
  virtual ~ContentHasher() = default;
  // The SHA-256 of the contents of the file of that name (a regular file, or a link to one):
  // 0, or the error number of the failure (75 for anything but a regular file).
  virtual int HashFile(const std::string& name, Sha256Digest* digest) = 0;
};

// The real files, names found as PosixFileSystem finds them; hashing with nettle. A named
// pipe or a device put in a file's place is refused without waiting for it.
class PosixContentHasher : public ContentHasher {
 public:
  int HashFile(const std::string& name, Sha256Digest* digest) override;

 private:
  NameResolver names_;
};

// The SHA-256 of bytes in memory.
Sha256Digest Sha256Of(std::string_view bytes);
// The digest as 64 lower-case hexadecimal digits, as sha256sum writes it.
std::string HexDigest(const Sha256Digest& digest);

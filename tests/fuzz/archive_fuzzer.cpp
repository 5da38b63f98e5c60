// libFuzzer target: archive bytes read by the built-in FILE_ID.DIZ reader, checked against the
// invariants of support/archive_checks.cpp.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string report =
      fuzz::CheckArchive(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!report.empty()) {
    std::fprintf(stderr, "archive check failed:\n%s", report.c_str());
    std::abort();
  }
  return 0;
}

// libFuzzer target: a whole run on in-memory files, its new directory checked against the
// invariants of support/run_checks.cpp.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string report =
      fuzz::CheckRun(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!report.empty()) {
    std::fprintf(stderr, "run check failed:\n%s", report.c_str());
    std::abort();
  }
  return 0;
}

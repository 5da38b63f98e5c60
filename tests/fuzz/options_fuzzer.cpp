// libFuzzer target: the command line and a configuration file through the configuration
// reader, checked against the model and invariants of support/options_checks.cpp.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string report =
      fuzz::CheckOptions(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!report.empty()) {
    std::fprintf(stderr, "options check failed:\n%s", report.c_str());
    std::abort();
  }
  return 0;
}

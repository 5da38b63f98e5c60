#pragma once

// The checks of the fuzz targets, also run on their saved inputs by the ordinary tests. Each
// takes one input as the target gets it and returns a report of every broken rule, empty when
// all hold; each source file says how its input is laid out and what it checks.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/archive_reader.h"

namespace fuzz {

// A whole run on in-memory files, its new directory checked against what the inputs give.
std::string CheckRun(std::string_view data);
// Option lines applied by the configuration reader, against a model of the keywords.
std::string CheckOptions(std::string_view data);
// A fuzzed archive read by the built-in reader, bounded and repeatable.
std::string CheckArchive(std::string_view archive);

// FILE_ID.DIZ read out of the archive `archive` (its bytes) as the built-in reader reads it.
struct ArchiveOutcome {
  MemberRead result = MemberRead::Unreadable;
  std::string bytes;
  long long cpu_microseconds = 0;  // the processor time the read took
};
ArchiveOutcome ReadFuzzedArchive(std::string_view archive, ArchiveType type, std::size_t limit);

}  // namespace fuzz

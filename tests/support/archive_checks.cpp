// Archive bytes of any kind handed to the built-in FILE_ID.DIZ reader as a ZIP file and as a 7z
// file, and the text it gives handed on to the wrap.
//
// Checks, on every input:
//   - no more than the limit is handed out, and a smaller limit gives a prefix of what a larger
//     one gives (the reader stops early instead of reading something else);
//   - reading the same bytes twice gives the same result;
//   - reading costs no more processor time than the bound per archive (with a margin);
//   - the wrapped text holds no pair of bytes 255 (no fold mark can come from an archive), and
//     each further line is a whole record.

#include <sys/resource.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entry/diz_text.h"
#include "entry/diz_wrap.h"
#include "platform/libarchive_reader.h"
#include "support/fuzz_checks.h"
#include "support/memory_file_system.h"

namespace fuzz {
namespace {

// Processor time used so far by this process and its ended children, in microseconds.
long long CpuMicroseconds() {
  long long total = 0;
  for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    total += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000LL +
             usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  }
  return total;
}

// Beyond the bound: the timer's granularity and starting the reading process.
constexpr long long CpuMarginMicroseconds = 100'000;

}  // namespace

ArchiveOutcome ReadFuzzedArchive(std::string_view archive, ArchiveType type, std::size_t limit) {
  ArchiveOutcome outcome;
  const long long before = CpuMicroseconds();
  LibArchiveReader reader;
  outcome.result = reader.ReadMemberFromBytes(archive, type, "FILE_ID.DIZ", limit, &outcome.bytes);
  outcome.cpu_microseconds = CpuMicroseconds() - before;
  return outcome;
}

std::string CheckArchive(std::string_view archive) {
  constexpr std::size_t LargeLimit = std::size_t{1} << 20;
  constexpr std::size_t SmallLimit = 100;
  constexpr int TestLineLen = 76;
  std::string report;
  for (const ArchiveType type : {ArchiveType::Zip, ArchiveType::SevenZip}) {
    const std::string name = type == ArchiveType::Zip ? "zip: " : "7z: ";
    const ArchiveOutcome large = ReadFuzzedArchive(archive, type, LargeLimit);
    const ArchiveOutcome again = ReadFuzzedArchive(archive, type, LargeLimit);
    if (large.cpu_microseconds > ArchiveCpuBoundMicroseconds + CpuMarginMicroseconds) {
      report += name + "reading cost " + std::to_string(large.cpu_microseconds) +
                " microseconds of processor time, over the bound\n";
    }
    if (again.result != large.result || again.bytes != large.bytes) {
      report += name + "two reads differ\n";
    }
    if (large.result != MemberRead::Taken) continue;
    if (large.bytes.size() > LargeLimit) report += name + "more than the limit handed out\n";
    const ArchiveOutcome small = ReadFuzzedArchive(archive, type, SmallLimit);
    if (small.result == MemberRead::Taken && small.bytes != large.bytes.substr(0, SmallLimit)) {
      report += name + "a smaller limit gives other bytes\n";
    }

    MemoryFileSystem files;
    files.Files["FILE_ID.DIZ"] = WithCrLfLineEnds(large.bytes);
    std::unique_ptr<ReadableFile> diz;
    files.OpenForReading("FILE_ID.DIZ", &diz);
    const DizLines wrapped = WrapDizText(*diz, std::string(TestLineLen, ' '), TestLineLen, 23);
    std::vector<const std::string*> records{&wrapped.First};
    for (const std::string& line : wrapped.Further) records.push_back(&line);
    for (const std::string* line : records) {
      if (line->size() != TestLineLen) report += name + "a record of another length\n";
      if (line->find("\xff\xff") != std::string::npos) {
        report += name + "a fold mark inside a record\n";
      }
    }
  }
  return report;
}

}  // namespace fuzz

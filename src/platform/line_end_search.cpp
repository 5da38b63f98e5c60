/*
 * Builds 64-bit masks of where line feeds fall in 64-byte chunks. The narrow search uses SSE2 (or
 * a byte loop), and the wide search is compiled for AVX2 by function attribute. BestLineEndMasks
 * picks between them by a run-time processor check. Without x86-64 GCC, the wide names fall back
 * to the narrow code and HasWideLineEndSearch returns false.
 */
#include "platform/line_end_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TALVEX_WIDE_LINE_END_SEARCH 1
#endif

std::uint64_t LineEndsNarrow(const char* bytes) {
  std::uint64_t ends = 0;
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  for (int part = 0; part < 4; ++part) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(block, line_feed));
    // The mask goes through unsigned so it cannot sign-extend. For example, a line feed at byte 20
    // is bit 4 of part 1, shifted by 16 to bit 20.
    ends |= static_cast<std::uint64_t>(static_cast<unsigned>(found)) << (16 * part);
  }
#else
  for (std::size_t at = 0; at < LineEndMaskBytes; ++at) {
    if (bytes[at] == '\n') ends |= std::uint64_t{1} << at;
  }
#endif
  return ends;
}

#if defined(TALVEX_WIDE_LINE_END_SEARCH)

namespace {

// The line feeds among the 32 bytes at `bytes`, one bit per byte.
__attribute__((target("avx2"))) inline unsigned LineEndsIn32(const char* bytes) {
  const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i ends = _mm256_cmpeq_epi8(block, _mm256_set1_epi8('\n'));
  return static_cast<unsigned>(_mm256_movemask_epi8(ends));
}

}  // namespace

__attribute__((target("avx2"))) std::uint64_t LineEndsWide(const char* bytes) {
  // The cast comes before the shift, since shifting a 32-bit unsigned by 32 is undefined.
  return LineEndsIn32(bytes) | static_cast<std::uint64_t>(LineEndsIn32(bytes + 32)) << 32;
}

bool HasWideLineEndSearch() { return __builtin_cpu_supports("avx2"); }

#else

std::uint64_t LineEndsWide(const char* bytes) { return LineEndsNarrow(bytes); }

bool HasWideLineEndSearch() { return false; }

#endif

void LineEndMasksNarrow(const char* bytes, std::size_t size, std::uint64_t* masks) {
  // A size that ends inside a chunk still reads that whole chunk. For example, size 65 writes two
  // masks and reads bytes 64 to 127.
  for (std::size_t chunk = 0; chunk < size; chunk += LineEndMaskBytes) {
    *masks++ = LineEndsNarrow(bytes + chunk);
  }
}

#if defined(TALVEX_WIDE_LINE_END_SEARCH)
__attribute__((target("avx2"))) void LineEndMasksWide(const char* bytes, std::size_t size,
                                                       std::uint64_t* masks) {
  for (std::size_t chunk = 0; chunk < size; chunk += LineEndMaskBytes) {
    *masks++ = LineEndsWide(bytes + chunk);
  }
}
#else
void LineEndMasksWide(const char* bytes, std::size_t size, std::uint64_t* masks) {
  LineEndMasksNarrow(bytes, size, masks);
}
#endif

LineEndMasks BestLineEndMasks() {
  return HasWideLineEndSearch() ? LineEndMasksWide : LineEndMasksNarrow;
}

#pragma once

#include <cstddef>
#include <cstdint>

// DOS text files end at this byte; whatever follows it is not part of the text.
inline constexpr char EndOfFileMark = 26;

// Finds the first line feed or end-of-file mark among the `size` bytes at `bytes`, or gives
// null. One pass finds both, so the mark costs nothing extra; a line is searched only as far
// as its end.
using LineEndSearch = const char* (*)(const char* bytes, std::size_t size);

// 16 bytes at a time where the program is built for SSE2 (as for every x86-64), else byte by
// byte.
const char* FindLineEndNarrow(const char* bytes, std::size_t size);
// 32 bytes at a time; only for a processor with AVX2 (see HasWideLineEndSearch).
const char* FindLineEndWide(const char* bytes, std::size_t size);
bool HasWideLineEndSearch();
// The widest search this processor can run.
LineEndSearch BestLineEndSearch();

// The line feeds and end-of-file marks among the 64 bytes at `bytes`, one bit per byte (bit i
// for byte i). All 64 bytes must be readable.
using LineEndMask = std::uint64_t (*)(const char* bytes);
constexpr std::size_t LineEndMaskBytes = 64;
std::uint64_t LineEndsNarrow(const char* bytes);
// Only for a processor with AVX2 (see HasWideLineEndSearch).
std::uint64_t LineEndsWide(const char* bytes);
LineEndMask BestLineEndMask();

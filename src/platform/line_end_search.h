#pragma once

#include <cstddef>
#include <cstdint>

// The line feeds among the 64 bytes at `bytes`, one bit per byte (bit i for byte i). All 64
// bytes must be readable.
using LineEndMask = std::uint64_t (*)(const char* bytes);
constexpr std::size_t LineEndMaskBytes = 64;
// 16 bytes at a time where the program is built for SSE2 (as for every x86-64), else byte by
// byte.
std::uint64_t LineEndsNarrow(const char* bytes);
// 32 bytes at a time; only for a processor with AVX2 (see HasWideLineEndSearch).
std::uint64_t LineEndsWide(const char* bytes);
bool HasWideLineEndSearch();

// The masks of a whole block, one per chunk of 64 bytes: masks[i] for the bytes from 64 * i
// on, for every chunk that begins before `size`. The last chunk must be readable whole.
using LineEndMasks = void (*)(const char* bytes, std::size_t size, std::uint64_t* masks);
void LineEndMasksNarrow(const char* bytes, std::size_t size, std::uint64_t* masks);
void LineEndMasksWide(const char* bytes, std::size_t size, std::uint64_t* masks);
// The widest search this processor can run.
LineEndMasks BestLineEndMasks();

#pragma once

#include <sys/types.h>

#include <cstddef>

// Writes all `size` bytes of `data` to `fd` at its file position, going on after signals and
// short writes; a signal that ends the program throws Interrupted. Returns 0 or the system's
// error code.
int WriteAll(int fd, const char* data, std::size_t size);

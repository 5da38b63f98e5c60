#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes all `size` bytes of `data` to `fd` at its file position, going on after signals and
// short writes; a signal that ends the program throws Interrupted. Returns 0 or the file-error
// number of the failure; `path` is the file's path, for that number.
int WriteAll(int fd, const char* data, std::size_t size, const std::string& path);

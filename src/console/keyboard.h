#pragma once

#include <string>

// Reads one typed line. The end of input counts as an empty reply.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual std::string ReadLine() = 0;  // without its line end
};

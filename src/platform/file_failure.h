#pragma once

#include <string>

// A file failure that ends the program. The run driver catches it once and reports "Error"
// with Number, then Message followed by Name, then "Aborting...". The only other exception is
// Interrupted (platform/interrupts.h), which ends the program with the signal's status.
struct FileFailure {
  int Number;
  std::string Message;  // for instance "Unable to read StartDir file "
  std::string Name;     // the file name as the settings give it
};

#pragma once

#include <string>

// The one exception of the program: a file failure that ends it. The run driver catches it
// once, reports "Error" with Number, then Message followed by Name, then "Aborting...".
struct FileFailure {
  int Number;
  std::string Message;  // for instance "Unable to read StartDir file "
  std::string Name;     // the file name as the settings give it
};

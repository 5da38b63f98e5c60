#pragma once

#include <string>

// The short help printed for --help, -h and /?.
std::string UsageText();

#pragma once

#include <string>

// The short help printed for --help, -h and /?; no line is wider than 80 columns.
std::string UsageText();

// What --version prints: "talvex" and the project's version, then the banner line.
std::string VersionText();

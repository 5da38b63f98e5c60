#pragma once

#include <string>
#include <string_view>

// FILE_ID.DIZ text as the shipped GETDIZ.BAT leaves it: every line feed that does not follow a
// carriage return gets one, so that lines written on Unix wrap as lines written on DOS do
// (the wrap joins a line that ends in a bare line feed to the next without a blank).
std::string WithCrLfLineEnds(std::string_view text);

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_settings.h"

// The keywords of the configuration, each written once: what the configuration reader applies
// to the settings and what --check knows.

// One option line in the forms the keywords read it.
struct OptionLineForms {
  const std::string& Raw;     // as read: any case, blanks where they stand
  const std::string& Upper;   // upper-cased, with a blank at the end
  const std::string& Packed;  // upper-cased and packed (PackOptionLine)
};

struct OptionKeyword {
  enum class Form {
    Flag,        // sets `Flag` to `FlagValue`
    Number,      // reads a number into `Number`
    Text,        // reads a value up to the next "/" into `Text`
    Custom,      // `Custom` reads it
    ReaderOnly,  // the configuration reader handles it itself ("/RUN", "/REPLACECAT=")
  };
  std::string_view Word;  // as written: "/BATCH", "/STARTDIR="
  Form form = Form::Flag;
  // Its value is the rest of its line, from the column behind the keyword on.
  bool RestOfLine = false;
  // Read from the upper-cased line before it is packed, blanks still where they stand.
  bool BeforePacking = false;
  bool RunSettings::*Flag = nullptr;
  bool FlagValue = true;
  int16_t RunSettings::*Number = nullptr;
  std::string RunSettings::*Text = nullptr;
  void (*Custom)(const OptionLineForms& line, RunSettings& settings) = nullptr;
};

// Every keyword, in the order they are applied to a line: where two keywords set one setting,
// the later one wins.
const std::vector<OptionKeyword>& OptionKeywords();

// Whether an "/EXPORT=" value names a known format and a file ("JSON:AREA.JSON").
bool IsExportValue(std::string_view value);

// Applies `keyword` of the line to `settings` (nothing when the line does not hold it, or for
// a keyword the reader handles itself).
void ApplyKeyword(const OptionKeyword& keyword, const OptionLineForms& line, RunSettings& settings);

#pragma once

// The model of the keyword rules that the options fuzz target checks the configuration reader
// against (support/options_checks.cpp), for the tests of the model itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_settings.h"
#include "support/check_support.h"

namespace fuzz {

// The value of a number keyword when it is simple enough to know without a full number reader;
// unknown otherwise.
std::optional<int> SimpleNumber(std::string_view value);

// The keyword rules, applied to a copy of the settings kept here.
class OptionsModel {
 public:
  std::string StartDir = "CDMASTER.DIR";
  std::string MergeTo;
  std::string NewDir = "MASTER.DIR";
  std::string AddCat;
  std::string AddDate;
  std::string Report;
  std::string AddDesc;
  std::string Header;
  std::string Title;
  bool Batch = false, Sharing = false, StartIsEkd = false, ConvertFields = false,
       CombineExtended = false, ExtendedBeforeName = false, TargetSortedByDate = true,
       StartUseDiz = false, BuiltInDiz = false, NoExtended = false;
  std::string OldCatList = ",";
  std::string NewCatList = ",";
  // Numbers in the order NewLen, StartNameAt, StartDateAt, StartSizeAt, StartDescAt; empty
  // while the last value given was not simple.
  std::optional<int> Numbers[5] = {0, 1, 24, 15, 34};

  // Applies one option line; the lines of a "/REPLACECAT=" block are taken from `lines` at
  // `*next` (none when `lines` is null) and counted in `*count`. Returns the packed copy.
  std::string ApplyOptionLine(std::string_view raw, std::string_view upper,
                              const std::vector<std::string>* lines, std::size_t* next,
                              long* count) {
    auto has = [](std::string_view line, std::string_view keyword) {
      return line.find(keyword) != std::string_view::npos;
    };
    if (has(upper, "/BATCH")) Batch = true;
    if (has(upper, "/TITLE=")) Title += std::string(raw.size() > 7 ? raw.substr(7) : "") + "\r";
    if (has(upper, "/HEADER=")) Header = Trimmed(upper.size() > 8 ? upper.substr(8) : "");
    if (has(upper, "/ADDDESC=")) AddDesc = Trimmed(raw.size() > 9 ? raw.substr(9) : "");

    const std::string packed = WithoutBlanks(upper) + "/";
    auto value = [&packed](std::string_view keyword, const std::string& previous) {
      std::size_t found = packed.find(keyword);
      if (found == std::string::npos) return previous;
      std::size_t from = found + keyword.size();
      return Trimmed(std::string_view(packed).substr(from, packed.find('/', from) - from));
    };
    if (has(packed, "/SHARING")) Sharing = true;
    StartDir = value("/STARTDIR=", StartDir);
    if (has(packed, "/STARTISEKD")) StartIsEkd = true;
    if (has(packed, "/CONVERTFIELDS")) ConvertFields = true;
    if (has(packed, "/COMBINEEXTENDED")) CombineExtended = true;
    if (has(packed, "/EXTENDEDBEFORENAME")) ExtendedBeforeName = true;
    if (has(packed, "/EXTENDEDAFTERNAME")) ExtendedBeforeName = false;
    if (has(packed, "/TARGETSORTEDBYDATE")) TargetSortedByDate = true;
    if (has(packed, "/TARGETSORTEDBYNAME")) TargetSortedByDate = false;
    if (has(packed, "/STARTUSEDIZ")) StartUseDiz = true;
    if (has(packed, "/BUILTINDIZ")) BuiltInDiz = true;
    if (has(packed, "/NOEXTENDED")) NoExtended = true;
    const char* number_keywords[5] = {
        "/NEWLEN=", "/STARTNAMEAT=", "/STARTDATEAT=", "/STARTSIZEAT=", "/STARTDESCAT="};
    for (int k = 0; k < 5; ++k) {
      if (has(packed, number_keywords[k])) Numbers[k] = SimpleNumber(value(number_keywords[k], ""));
    }
    MergeTo = value("/MERGETO=", MergeTo);
    NewDir = value("/NEWDIR=", NewDir);
    AddCat = value("/ADDCAT=", AddCat);
    AddDate = value("/ADDDATE=", AddDate);
    if (AddDate == "TODAY") AddDate = "12-29-93";  // the date of FixedClock
    // The report's name keeps the letter case written: the same place of the line packed
    // without upper-casing.
    if (const std::size_t found = packed.find("/REPORT="); found != std::string::npos) {
      const std::string packed_raw = WithoutBlanks(std::string(raw) + " ") + "/";
      const std::size_t from = found + 8;
      Report = Trimmed(std::string_view(packed_raw).substr(from, packed.find('/', from) - from));
    }
    if (has(packed, "/REPLACECAT=")) {
      std::string pair = value("/REPLACECAT=", "");
      if (pair.size() >= 6) {
        AddPair(pair);
      } else {
        std::string block_text = pair;
        while (lines != nullptr && *next < lines->size() && !StartsWith(block_text, "END")) {
          block_text = (*lines)[(*next)++];
          ++*count;
          if (block_text.size() >= 6) AddPair(block_text);
        }
      }
    }
    return packed;
  }

  // Reads one run from `lines` at `*next`; returns the number of lines it consumed.
  long ReadRun(const std::vector<std::string>& lines, std::size_t* next) {
    long count = 0;
    std::string current;
    while (*next < lines.size() && !StartsWith(current, "/RUN")) {
      ++count;
      const std::string& line = lines[(*next)++];
      if (line.empty() || line[0] == '*') {
        current = line;
        continue;
      }
      current = ApplyOptionLine(line, Upper(line) + " ", &lines, next, &count);
    }
    return count;
  }

 private:
  void AddPair(std::string_view pair) {
    OldCatList += std::string(pair.substr(0, 3)) + ",";
    NewCatList += std::string(pair.substr(pair.size() - 3)) + ",";
  }
};

// The differences between the settings and the model, one line each; empty when they agree.
std::string CompareWithModel(const RunSettings& s, const OptionsModel& m);
// The rules that hold for any settings the reader leaves, one line for each broken one.
std::string SettingsInvariants(const RunSettings& s);

}  // namespace fuzz

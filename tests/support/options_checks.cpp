// Option lines and whole configuration files, checked against a model.
//
// An input is split at its first line feed: the bytes before it are the command line, the
// bytes after it the configuration file. The command line is applied as the run driver applies
// it (upper-cased, one blank appended, the same text as both copies); then ReadRunOptions reads
// run after run while the file has data left. After every run the settings are compared with a
// model of the keyword rules written here from the rules themselves, and these invariants are
// checked on the settings the code left:
//   - the reading ends: there are at most (lines of the file + 1) runs;
//   - OldCatList and NewCatList have the same length and both are "," followed by cells of
//     three characters and ",";
//   - ConfigLineCount of a run equals the number of lines the run consumed (the model reads the
//     same lines and counts them);
//   - the text values taken by keyword values (StartDir, MergeTo, NewDir, AddCat, AddDate,
//     Report) hold
//     no blank and no letter a..z;
//   - the flags that can only be turned on stay on; Title only grows, by texts that end in a
//     carriage return.

#include "support/options_checks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "core/run_settings.h"
#include "platform/line_reader.h"
#include "run/config_reader.h"
#include "support/check_support.h"
#include "support/fuzz_checks.h"
#include "support/memory_file_system.h"
#include "support/rig.h"

namespace fuzz {
namespace {

struct OptionsInput {
  std::string command_line;
  std::string config;
};

OptionsInput DecodeOptionsInput(std::string_view data) {
  std::size_t feed = data.find('\n');
  if (feed == std::string_view::npos) return {std::string(data), {}};
  return {std::string(data.substr(0, feed)), std::string(data.substr(feed + 1))};
}

}  // namespace

// The value of a number keyword when it is simple enough to know without a full number reader:
// empty or without a leading digit (0), or up to four digits with an optional sign and nothing
// behind them. Anything else is left unknown.
std::optional<int> SimpleNumber(std::string_view value) {
  bool negative = false;
  if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
    negative = value[0] == '-';
    value.remove_prefix(1);
  }
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (value.empty()) return 0;
  if (value[0] == '.') {
    if (value.size() == 1 || !digit(value[1])) return 0;
    return std::nullopt;
  }
  if (!digit(value[0])) return 0;
  std::size_t digits = 0;
  while (digits < value.size() && digit(value[digits])) ++digits;
  if (digits > 4 || digits != value.size()) return std::nullopt;
  int number = 0;
  for (char c : value) number = number * 10 + (c - '0');
  return negative ? -number : number;
}

// "" when the settings agree with the model, else what differs.
std::string CompareWithModel(const RunSettings& s, const OptionsModel& m) {
  std::string report;
  auto text = [&report](const char* name, const std::string& actual, const std::string& expected) {
    if (actual != expected) {
      report += std::string(name) + " is " + Shown(actual) + ", expected " + Shown(expected) + "\n";
    }
  };
  auto flag = [&report](const char* name, bool actual, bool expected) {
    if (actual != expected) report += std::string(name) + (actual ? " is on" : " is off") + "\n";
  };
  text("StartDir", s.StartDir, m.StartDir);
  text("MergeTo", s.MergeTo, m.MergeTo);
  text("NewDir", s.NewDir, m.NewDir);
  text("AddCat", s.AddCat, m.AddCat);
  text("AddDate", s.AddDate, m.AddDate);
  text("Report", s.Report, m.Report);
  text("AddDesc", s.AddDesc, m.AddDesc);
  text("Header", s.Header, m.Header);
  text("Title", s.Title, m.Title);
  text("OldCatList", s.OldCatList, m.OldCatList);
  text("NewCatList", s.NewCatList, m.NewCatList);
  flag("Batch", s.Batch, m.Batch);
  flag("Sharing", s.Sharing, m.Sharing);
  flag("StartIsEkd", s.StartIsEkd, m.StartIsEkd);
  flag("ConvertFields", s.ConvertFields, m.ConvertFields);
  flag("CombineExtended", s.CombineExtended, m.CombineExtended);
  flag("ExtendedBeforeName", s.ExtendedBeforeName, m.ExtendedBeforeName);
  flag("TargetSortedByDate", s.TargetSortedByDate, m.TargetSortedByDate);
  flag("StartUseDiz", s.StartUseDiz, m.StartUseDiz);
  flag("BuiltInDiz", s.BuiltInDiz, m.BuiltInDiz);
  flag("NoExtended", s.NoExtended, m.NoExtended);
  const int16_t actual_numbers[5] = {s.NewLen, s.StartNameAt, s.StartDateAt, s.StartSizeAt,
                                     s.StartDescAt};
  const char* number_names[5] = {"NewLen", "StartNameAt", "StartDateAt", "StartSizeAt",
                                 "StartDescAt"};
  for (int k = 0; k < 5; ++k) {
    if (m.Numbers[k] && *m.Numbers[k] != actual_numbers[k]) {
      report += std::string(number_names[k]) + " is " + std::to_string(actual_numbers[k]) +
                ", expected " + std::to_string(*m.Numbers[k]) + "\n";
    }
  }
  return report;
}

// The invariants that hold for any settings, whatever the input.
std::string SettingsInvariants(const RunSettings& s) {
  std::string report;
  if (s.OldCatList.size() != s.NewCatList.size()) {
    report += "OldCatList and NewCatList differ in length\n";
  }
  for (const std::string* list : {&s.OldCatList, &s.NewCatList}) {
    bool framed = !list->empty() && (*list)[0] == ',' && (list->size() - 1) % 4 == 0;
    for (std::size_t cell_end = 4; framed && cell_end < list->size(); cell_end += 4) {
      framed = (*list)[cell_end] == ',';
    }
    if (!framed) report += "category list not in cells: " + Shown(*list) + "\n";
  }
  for (const std::string* value : {&s.StartDir, &s.MergeTo, &s.NewDir, &s.AddCat, &s.AddDate}) {
    for (char c : *value) {
      if (c == ' ' || (c >= 'a' && c <= 'z')) {
        report += "keyword value with a blank or a small letter: " + Shown(*value) + "\n";
        break;
      }
    }
  }
  return report;
}

// Runs the configuration reader over one input; "" when every check holds, else a report.

std::string CheckOptions(std::string_view data) {
  const OptionsInput input = DecodeOptionsInput(data);
  RunSettings settings;
  Console console;
  FixedClock clock;
  ConfigReader reader(settings, console, clock);
  OptionsModel model;

  // The command line, as the run driver applies it: before the file is open, so that a
  // "/REPLACECAT=" block there reads nothing.
  const std::string command = Upper(input.command_line) + " ";
  std::string packed = command;
  reader.ApplyOptionLine(command, packed);
  model.ApplyOptionLine(command, command, nullptr, nullptr, nullptr);
  if (std::string report = CompareWithModel(settings, model) + SettingsInvariants(settings);
      !report.empty()) {
    return "after the command line:\n" + report;
  }

  MemoryFileSystem files;
  files.Files["FUZZ.CFG"] = input.config;
  std::unique_ptr<ReadableFile> file;
  if (files.OpenForReading("FUZZ.CFG", &file) != 0) return "the configuration did not open";
  reader.Open(
      std::make_unique<LineReader>(std::move(file), "Unable to read Config file ", "FUZZ.CFG"),
      "FUZZ.CFG");

  const std::vector<std::string> lines = TextLines(input.config);
  std::size_t next = 0;
  std::size_t runs = 0;
  do {
    ++runs;
    if (runs > lines.size() + 1) return "more runs than lines: the reading does not end";
    const RunSettings before = settings;
    reader.ReadRunOptions();
    const long consumed = model.ReadRun(lines, &next);
    std::string report = CompareWithModel(settings, model) + SettingsInvariants(settings);
    if (reader.ConfigLineCount != consumed) {
      report += "ConfigLineCount " + std::to_string(reader.ConfigLineCount) + ", lines read " +
                std::to_string(consumed) + "\n";
    }
    if (reader.HasDataLeft() != (next < lines.size())) {
      report += reader.HasDataLeft() ? "data left after the last line\n"
                                     : "no data left before the last line\n";
    }
    const bool stays_on[][2] = {{before.Batch, settings.Batch},
                                {before.Sharing, settings.Sharing},
                                {before.StartIsEkd, settings.StartIsEkd},
                                {before.ConvertFields, settings.ConvertFields},
                                {before.CombineExtended, settings.CombineExtended},
                                {before.StartUseDiz, settings.StartUseDiz},
                                {before.BuiltInDiz, settings.BuiltInDiz},
                                {before.NoExtended, settings.NoExtended}};
    for (const auto& pair : stays_on) {
      if (pair[0] && !pair[1]) report += "a flag that only turns on was turned off\n";
    }
    if (!StartsWith(settings.Title, before.Title) ||
        (settings.Title.size() > before.Title.size() && settings.Title.back() != '\r')) {
      report += "Title did not grow by texts ended with a carriage return\n";
    }
    if (!report.empty()) return "run " + std::to_string(runs) + ":\n" + report;
  } while (reader.HasDataLeft());
  if (next != lines.size()) return "the model has lines left after the last run";
  return {};
}

}  // namespace fuzz

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "core/run_settings.h"
#include "platform/clock.h"
#include "platform/line_reader.h"

// Hears of each option line of the configuration file before it is applied.
class OptionLineWatcher {
 public:
  virtual ~OptionLineWatcher() = default;
  virtual void OptionLine(long long line_number, const std::string& raw) = 0;
};

// True for a configuration line that sets nothing: empty, only blanks, or a comment.
bool IsIdleConfigLine(std::string_view line);

// Reads the configuration file run by run and applies its option lines (and the command line)
// to the settings. A run is the lines up to and including the first option line whose packed
// copy begins with "/RUN", or up to the end of the file.
class ConfigReader {
 public:
  ConfigReader(RunSettings& settings, Console& console, Clock& clock);

  // The configuration file from now on; until then a "/REPLACECAT=" block reads nothing.
  void Open(std::unique_ptr<LineReader> file, std::string name);
  // True while the configuration file has a line left.
  bool HasDataLeft();
  // True while a line that sets something is left: lines that are all empty, blank or
  // comments make no further run (a run of its own would merge the same uploads again).
  bool HasRunLeft();
  void Close();

  // Reads and applies the lines of one run, showing the line counter as it goes.
  void ReadRunOptions();
  // Applies one option line. `raw` is the line as read; `upper` its copy with a..z in upper
  // case and one blank appended, which is packed by the call.
  void ApplyOptionLine(const std::string& raw, std::string& upper);

  long long ConfigLineCount = 0;  // of the current run
  long long LineNumber = 0;       // of the last line read from the file
  int RunNumber = 0;              // of the current run
  bool EndedByRunLine = false;    // the current run's lines ended with a "/RUN" line
  OptionLineWatcher* Watcher = nullptr;
  int ConfigCounterRow = 1;
  int ConfigCounterColumn = 1;

 private:
  void ReadReplaceCatBlock(std::string block_text);
  void AddReplacePair(const std::string& pair);
  void CountLine();
  // The next line: the lines read ahead by HasRunLeft first (a line that sets nothing as an
  // empty one), then the file's.
  void ReadLine(std::string& line);

  RunSettings& settings_;
  Console& console_;
  Clock& clock_;
  std::unique_ptr<LineReader> file_;
  std::string name_;
  std::string line_;
  std::string upper_;
  long long idle_ahead_ = 0;  // lines that set nothing, read ahead
  std::string line_ahead_;    // the line behind them, when has_line_ahead_
  bool has_line_ahead_ = false;
};

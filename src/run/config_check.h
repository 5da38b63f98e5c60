#pragma once

#include <string>

#include "console/byte_sink.h"
#include "core/run_settings.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"
#include "run/config_reader.h"

// `talvex --check`: reads the configuration as a run does (the same command line, keyword
// rules and runs, settings carried over) and prints one line for each finding that would make
// a run go wrong without a word: unknown keywords, lines after the last /RUN, files that
// cannot be opened, record lengths that stop a run, columns that cut into each other, and a
// sample of each start directory read with the run's columns, start columns that most entries
// show cutting into a field, and a target whose two-digit years run across 99 -> 00. It opens
// nothing for writing, runs nothing and asks nothing; its memory does not grow with any file.
class ConfigCheck : public OptionLineWatcher {
 public:
  // Lines longer than this are checked up to there.
  static constexpr std::size_t LineCap = 1 << 16;
  // Start entries shown per run.
  static constexpr int SampleSize = 5;

  ConfigCheck(FileSystem& files, Clock& clock, ByteSink& out);

  // Checks with a command line (the words after --check joined by blanks); returns the exit
  // status: 0 no finding, 5 findings, 4 no configuration file, 1 a configuration that
  // cannot be read.
  int Main(const std::string& command_line);

  void OptionLine(long long line_number, const std::string& raw) override;

 private:
  // The checks of a run whose options end at line `run_line`.
  void CheckRun(long long run_line, int run_number);
  // Reads the start directory's first entries; returns the comment lines ahead of them.
  long long SampleStart(const std::string& where);
  void CheckColumns(const std::string& where);
  // Reads the rest of a target in date order from its first line `line` for years that run
  // across 99 -> 00.
  void CheckTargetYears(const std::string& where, LineReader& target, std::string line);
  void Finding(const std::string& where, const std::string& text);
  void Print(const std::string& line);

  FileSystem& files_;
  Clock& clock_;
  ByteSink& out_;
  RunSettings settings_;
  std::string config_name_;
  long long findings_ = 0;
  bool target_has_header_ = false;
};

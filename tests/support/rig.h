#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/byte_sink.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/plain_renderer.h"
#include "core/run_settings.h"
#include "platform/archive_reader.h"
#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/error_numbers.h"
#include "platform/line_reader.h"
#include "support/memory_file_system.h"

// Test doubles of the platform, and a rig that runs the whole program on them or holds the
// shared state of one run for a test of one reader or writer.

class ScriptedKeyboard : public Keyboard {
 public:
  std::vector<std::string> Replies;
  int Reads = 0;
  std::string ReadLine() override {
    return Reads < static_cast<int>(Replies.size()) ? Replies[Reads++] : (++Reads, "");
  }
};

class FixedClock : public Clock {
 public:
  Date Today() override { return {12, 29, 1993}; }
  DateTime Now() override { return {Today(), 2, 0, 1}; }
};

// Records each command it is asked to run; a test may give the files a command leaves behind.
class RecordingCommandRunner : public CommandRunner {
 public:
  explicit RecordingCommandRunner(MemoryFileSystem& files) : files_(files) {}
  std::vector<std::pair<std::string, std::string>> Runs;
  // FILE_ID.DIZ contents to leave for an argument.
  std::map<std::string, std::string> DizFor;
  // False: the command file is missing or cannot be started, so nothing runs.
  bool Starts = true;
  int Run(const std::string& command_file, const std::string& argument) override {
    if (!Starts) return FileError::NotFound;
    Runs.emplace_back(command_file, argument);
    auto found = DizFor.find(argument);
    if (found != DizFor.end()) files_.Files["FILE_ID.DIZ"] = found->second;
    return 0;
  }

 private:
  MemoryFileSystem& files_;
};

// Answers for archive paths as a test sets them, and records each look.
class FakeArchiveReader : public ArchiveReader {
 public:
  struct Answer {
    MemberRead result = MemberRead::Absent;
    std::string bytes;
  };
  std::map<std::string, Answer> Answers;  // by path; any other path is unreadable
  std::vector<std::string> Reads;         // "path type member limit"
  MemberRead ReadMember(const std::string& path, ArchiveType type, std::string_view member_name,
                        std::size_t limit, std::string* bytes) override {
    Reads.push_back(path + (type == ArchiveType::Zip ? " zip " : " 7z ") +
                    std::string(member_name) + " " + std::to_string(limit));
    const auto found = Answers.find(path);
    if (found == Answers.end()) return MemberRead::Unreadable;
    *bytes = found->second.bytes.substr(0, limit);
    return found->second.result;
  }
  // The newest member time by path; any other path is unreadable.
  std::map<std::string, std::int64_t> NewestTimes;
  MemberRead NewestMemberTime(const std::string& path, ArchiveType /*type*/,
                              std::int64_t* newest) override {
    const auto found = NewestTimes.find(path);
    if (found == NewestTimes.end()) return MemberRead::Unreadable;
    *newest = found->second;
    return MemberRead::Taken;
  }
};

// In-memory files, a scripted keyboard, a fixed clock, a recording command runner and archive
// reader; Run runs the whole program on them, with a transcript console whose output and last
// screen are kept. A test of one reader takes its files from Reader.
class Rig {
 public:
  Rig();
  // Runs the program with a command line; returns its exit status.
  int Run(const std::string& command_line);
  // The lines of a file, each ended by CR LF.
  const std::string& File(const std::string& name) { return files.Files[name]; }

  // A reader of the file `name`, which is given `text`.
  std::unique_ptr<LineReader> Reader(const std::string& name, const std::string& text);

  MemoryFileSystem files;
  ScriptedKeyboard keyboard;
  FixedClock clock;
  RecordingCommandRunner commands{files};
  FakeArchiveReader archives;
  std::string out;                  // the transcript's standard output
  std::string err;                  // its standard error
  std::vector<std::string> screen;  // the 25 rows at the end
};

// The lines of `text`, each ended by `line_end` (a last line may lack it).
std::vector<std::string> SplitLines(const std::string& text, const std::string& line_end);

// Lines joined with CR LF after each, as the program writes files.
std::string CrLf(std::initializer_list<std::string> lines);
// `text` filled with blanks (or cut) to `length` characters, then `tail` at its end.
std::string Rec(std::string text, std::size_t length = 76, std::string tail = "");

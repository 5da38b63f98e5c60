/*
 * Picks what to do from the arguments. --check and --audit run their own tools on the remaining
 * words, and a lone --help, -h, /? or --version prints text. Anything else is a run's command
 * line: the arguments are joined with single blanks and checked by UsageError before interrupts,
 * console or keyboard are set up. After that they go to RunDriver together with the POSIX file
 * system, command runner, archive reader and clock.
 */
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "console/byte_sink.h"
#include "console/console.h"
#include "console/renderer_choice.h"
#include "console/stdin_keyboard.h"
#include "platform/clock.h"
#include "platform/content_hasher.h"
#include "platform/interrupts.h"
#include "platform/libarchive_reader.h"
#include "platform/posix_command_runner.h"
#include "platform/posix_file_system.h"
#include "run/config_check.h"
#include "run/first_word.h"
#include "run/folder_audit.h"
#include "run/run_driver.h"
#include "run/usage.h"

int main(int argc, char** argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  if (argc >= 2 && std::string(argv[1]) == "--check") {
    // The words behind --check are a run's command line.
    std::string rest;
    for (int i = 2; i < argc; ++i) rest += (i > 2 ? " " : "") + std::string(argv[i]);
    PosixFileSystem files;
    SystemClock clock;
    FdSink out(1);
    return ConfigCheck(files, clock, out).Main(rest);
  }
  if (argc >= 2 && std::string(argv[1]) == "--audit") {
    std::string rest;
    for (int i = 2; i < argc; ++i) rest += (i > 2 ? " " : "") + std::string(argv[i]);
    PosixFileSystem files;
    PosixContentHasher hasher;
    SystemClock clock;
    FdSink out(1);
    // Hashing may take a while: a terminal sees how far it is, on a line of its own that
    // goes at the end.
    std::function<void(std::size_t, std::size_t)> progress;
    // When stderr is not a terminal, progress stays empty and nothing is printed.
    if (isatty(STDERR_FILENO)) {
      progress = [](std::size_t hashed, std::size_t to_hash) {
        // Each count starts with a carriage return, so it overwrites the last one; the final count
        // clears its own line.
        std::fprintf(stderr, "\rhashing %zu of %zu files%s", hashed, to_hash,
                     hashed == to_hash ? "\r\033[K" : "");
      };
    }
    return FolderAudit(files, hasher, clock, out, progress).Main(rest);
  }
  if (argc == 2) {
    std::string word = argv[1];
    if (word == "--help" || word == "-h" || word == "/?") {
      std::fputs(UsageText().c_str(), stdout);
      return ExitStatus::Normal;
    }
    if (word == "--version") {
      std::fputs(VersionText().c_str(), stdout);
      return ExitStatus::Normal;
    }
  }
  PosixFileSystem files;
  // A usage error goes to stderr with the Usage status, and no run starts.
  if (const std::string error = UsageError(command_line, files); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return ExitStatus::Usage;
  }

  Interrupts::Install();
  auto renderer = MakeConsoleRenderer();
  Console console(renderer.get());
  StdinKeyboard keyboard;
  PosixCommandRunner commands(files);
  LibArchiveReader archives;
  SystemClock clock;
  RunDriver driver({console, keyboard, files, commands, archives, clock});
  int status = driver.Main(command_line);
  // The console is finished after the run returns, and only then does the status go out.
  console.Finish();
  return status;
}

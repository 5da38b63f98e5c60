#pragma once

#include <memory>
#include <string>

#include "console/console.h"
#include "merge/dir_writer.h"
#include "platform/line_reader.h"
#include "platform/line_writer.h"
#include "support/memory_file_system.h"
#include "core/run_settings.h"
#include "core/run_state.h"

// The shared state of one run on in-memory files, for tests of the readers and writers:
// settings, run values (LineLen 76, date keys), a console and a new directory "NEW".
struct Pipeline {
  Pipeline() {
    SetKeyLen(6);
    SetLineLen(76);
  }

  void SetLineLen(int line_len) {
    state.LineLen = line_len;
    state.CatPos = line_len - 2;
    state.OutLine.assign(static_cast<std::size_t>(line_len), ' ');
  }
  void SetKeyLen(int key_len) {
    state.KeyLen = key_len;
    state.HighKey = MergeKey::Filled(static_cast<std::size_t>(key_len), '\xff');
    state.LowKey = MergeKey::Filled(static_cast<std::size_t>(key_len), '\0');
  }
  std::unique_ptr<LineReader> Reader(const std::string& name, const std::string& text) {
    files.Files[name] = text;
    std::unique_ptr<ReadableFile> file;
    files.OpenForReading(name, &file);
    return std::make_unique<LineReader>(std::move(file), "Unable to read ", name);
  }
  void BeginNewDir() {
    std::unique_ptr<WritableFile> file;
    files.CreateReplacing("NEW", &file);
    writer.Begin(std::make_unique<LineWriter>(std::move(file), "Unable to write to ", "NEW"));
  }
  // The new directory as written so far (committed).
  std::string Written() {
    writer.Commit();
    return files.Files["NEW"];
  }

  RunSettings settings;
  RunState state;
  Console console;
  MemoryFileSystem files;
  DirWriter writer{state, console};
};

#include "platform/line_capped_file.h"

#include <gtest/gtest.h>

#include "platform/line_reader.h"
#include "support/memory_file_system.h"

namespace {

// Reads a memory file through the cap, line by line.
struct Capped {
  Capped(const std::string& text, std::size_t cap) {
    files.Files["F"] = text;
    std::unique_ptr<ReadableFile> file;
    files.OpenForReading("F", &file);
    auto cut = std::make_unique<LineCappedFile>(std::move(file), cap);
    capped = cut.get();
    reader = std::make_unique<LineReader>(std::move(cut), "Unable to read ", "F");
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::string line;
    while (reader->ReadLine(line)) lines.push_back(line);
    return lines;
  }
  MemoryFileSystem files;
  LineCappedFile* capped = nullptr;
  std::unique_ptr<LineReader> reader;
};

TEST(LineCappedFileTest, CutsLongLinesAndCountsThem) {
  Capped file("short\r\n" + std::string(20, 'x') + "\r\nok\n" + std::string(9, 'y') + "\r\nend", 8);
  const std::vector<std::string> expected = {"short", "xxxxxxxx", "ok", "yyyyyyyy", "end"};
  EXPECT_EQ(file.Lines(), expected);
  EXPECT_EQ(file.capped->CutLines(), 2);
  EXPECT_EQ(file.capped->FirstCutLine(), 2);
}

TEST(LineCappedFileTest, AFileOfOneHugeLineEndsWithoutGrowing) {
  // Nothing kept from a read is not the end of the file: the reader goes on to the next line.
  Capped file(std::string(3 << 20, 'z') + "\nlast\n", 4);
  const std::vector<std::string> expected = {"zzzz", "last"};
  EXPECT_EQ(file.Lines(), expected);
  EXPECT_EQ(file.capped->CutLines(), 1);
}

}  // namespace

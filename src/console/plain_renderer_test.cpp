/*
 * Checks the transcript a PlainRenderer writes for a Console. Two LogSinks record both streams in
 * one DeliveryLog, in delivery order. Transcript runs each script with the renderer inside a
 * scope, so whatever its destructor delivers is logged too. Parameterized cases compare whole
 * logs, covering line ends, progress values left out, ClearBottom, and abort reports on the error
 * stream. A last test writes to real pipes, checking that Refresh and the end of a report deliver
 * without waiting for destruction.
 */
#include "console/plain_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"

namespace {

// What reached the two streams, in the order it was delivered; adjacent deliveries to the
// same stream are joined, so the log does not depend on how output was cut into writes.
struct Delivery {
  std::string stream;
  std::string bytes;
  bool operator==(const Delivery&) const = default;
};
using DeliveryLog = std::vector<Delivery>;

void PrintTo(const Delivery& delivery, std::ostream* os) {
  *os << delivery.stream << ":\"" << delivery.bytes << "\"";
}

class LogSink : public ByteSink {
 public:
  LogSink(DeliveryLog& log, std::string stream) : log_(log), stream_(std::move(stream)) {}
  void Write(std::string_view bytes) override {
    // A new entry starts only when the stream changes, so two writes in a row to one stream log
    // the same as a single write.
    if (log_.empty() || log_.back().stream != stream_) log_.push_back({stream_, ""});
    log_.back().bytes.append(bytes);
  }

 private:
  DeliveryLog& log_;
  std::string stream_;
};

// Runs `script` on a console shown by a plain renderer and returns everything delivered,
// including what the renderer still held when it was destroyed.
DeliveryLog Transcript(const std::function<void(Console&)>& script) {
  DeliveryLog log;
  {
    // The console is declared after the renderer and so is destroyed first. Leaving the scope then
    // destroys the renderer, whose destructor flushes into the log before it is returned.
    PlainRenderer renderer(std::make_unique<LogSink>(log, "out"),
                           std::make_unique<LogSink>(log, "err"));
    Console console(&renderer);
    script(console);
  }
  return log;
}

// A path that makes its summary line wrap on the console.
std::string LongPath() { return "C:\\" + std::string(75, 'P'); }

void ScriptedRun(Console& c) {
  c.PrintLine("TALVEX ver 1.0 12-29-93  An ORVA Utility to Reformat/Merge Directories");
  c.PrintLine();
  c.Print("Config file..... ");
  // Shown values never enter the transcript; the line end below closes "Config file..... " on its
  // own.
  c.ShowAt(3, 18, SignedForm(1));
  c.ShowAt(3, 18, SignedForm(2));
  c.PrintLine();
  c.PrintLine("Title one\rTitle two");
  c.PrintLine("Convert fields.. No");
  c.PrintLine("Name begins col " + SignedForm(1));
  // The wrap on the console adds no line end, so the long path stays on one transcript line.
  c.PrintLine("Starting dir.... " + LongPath() + "  ");  // wraps on the console
  c.PrintLine("Length new dir.." + SignedForm(80));
  c.PrintLine();
  c.Print("A to abort, anything else runs");
  c.Print("? ");
  c.PlaceReply("b");
  c.ShowAt(9, 20, "930101");  // progress values are left out
  c.ShowAt(11, 20, "FILE.ZIP     ");
  // The reply's line end has already closed the line, so there is no unfinished line to end.
  c.ClearBottom();  // at the start of a line: nothing
  c.Print(SignedForm(3));
  c.PrintLine(" lines excluded because of invalid chars in names");
  c.Print(std::string("raw \0\xff\t", 7));
  // An error report: the unfinished line above is ended before it.
  c.BeginAbortReport();
  // The raw bytes above are still an unfinished line in the output stream. This ClearBottom ends
  // that line there before the report's lines go to the error stream.
  c.ClearBottom();
  c.Print("Error");
  c.PrintLine(SignedForm(53));
  c.PrintLine(" Unable to open StartDir file CDMASTER.DIR");
  c.PrintLine("Aborting...");
  c.EndAbortReport();
}

struct TranscriptCase {
  const char* name;
  std::function<void(Console&)> script;
  DeliveryLog expected;
};

std::vector<TranscriptCase> TranscriptCases() {
  return {
      {"ScriptedRun",
       ScriptedRun,
       {{"out",
         "TALVEX ver 1.0 12-29-93  An ORVA Utility to Reformat/Merge Directories\n"
         "\n"
         "Config file..... \n"
         "Title one\nTitle two\n"
         "Convert fields.. No\n"
         "Name begins col  1 \n"
         "Starting dir.... " +
             LongPath() +
             "  \n"
             "Length new dir.. 80 \n"
             "\n"
             "A to abort, anything else runs? b\n"
             " 3  lines excluded because of invalid chars in names\n" +
             std::string("raw \0\xff\t\n", 8)},
        {"err", "Error 53 \n Unable to open StartDir file CDMASTER.DIR\nAborting...\n"}}},
      {"ClearBottomAtTheStartWritesNothing",
       [](Console& c) {
         c.ClearBottom();
         c.PrintLine("x");
       },
       {{"out", "x\n"}}},
      {"ClearBottomEndsAnUnfinishedLineOnce",
       [](Console& c) {
         c.Print("half");
         // The first ClearBottom ends "half"; the second finds no unfinished line and writes
         // nothing.
         c.ClearBottom();
         c.ClearBottom();
         c.Print("next");
       },
       {{"out", "half\nnext"}}},
      {"ClearBottomAfterAReplyWritesNothing",
       [](Console& c) {
         c.Print("? ");
         c.PlaceReply("");
         c.ClearBottom();
       },
       {{"out", "? \n"}}},
      {"MissingConfigFileReport",
       [](Console& c) {
         c.PrintLine("banner");
         c.PrintLine();
         c.BeginAbortReport();
         c.PrintLine("Missing Config File TALVEX.CFG");
         c.PrintLine("Aborting...");
         c.EndAbortReport();
       },
       {{"out", "banner\n\n"}, {"err", "Missing Config File TALVEX.CFG\nAborting...\n"}}},
      {"ReportWithoutClearBottomStaysOnItsStream",
       [](Console& c) {
         c.BeginAbortReport();
         c.Print("/NewLen= in config must set at least 76 chars, not");
         c.PrintLine(SignedForm(75));
         c.PrintLine("Aborting...");
         c.EndAbortReport();
         // After the report, printing returns to the output stream; the unfinished "after" is
         // delivered by the destructor.
         c.Print("after");
       },
       {{"err", "/NewLen= in config must set at least 76 chars, not 75 \nAborting...\n"},
        {"out", "after"}}},
  };
}

void PrintTo(const TranscriptCase& transcript_case, std::ostream* os) {
  *os << transcript_case.name;
}

class PlainTranscriptTest : public testing::TestWithParam<TranscriptCase> {};

TEST_P(PlainTranscriptTest, DeliversStreamsInOrder) {
  EXPECT_EQ(Transcript(GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainTranscriptTest, testing::ValuesIn(TranscriptCases()),
                         [](const testing::TestParamInfo<TranscriptCase>& case_info) {
                           return case_info.param.name;
                         });

// Reads what is waiting in a non-blocking pipe.
std::string Drain(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t got;
  // Stops at end of input or on an error; on an empty non-blocking pipe, that error is the read
  // that would block.
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<size_t>(got));
  return bytes;
}

class Pipe {
 public:
  Pipe() {
    // Only the read end is non-blocking, so Drain returns once the pipe is empty instead of
    // waiting for more.
    EXPECT_EQ(::pipe(fds_), 0);
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

// The prompt has no line end, yet the user must see it before the keyboard is read.
TEST(PlainRendererTest, RefreshAndReportEndDeliverToTheDescriptors) {
  Pipe out;
  Pipe err;
  PlainRenderer renderer(out.WriteEnd(), err.WriteEnd());
  Console console(&renderer);
  console.Print("A to abort, anything else runs? ");
  // The prompt has no line end, so only this Refresh delivers it.
  console.Refresh();
  EXPECT_EQ(Drain(out.ReadEnd()), "A to abort, anything else runs? ");

  console.PlaceReply("x");
  console.BeginAbortReport();
  console.PrintLine("Aborting...");
  console.EndAbortReport();
  // Printing to the error stream first delivered the output stream's "x" and line end, and
  // EndAbortReport flushed the report, all before the renderer is destroyed.
  EXPECT_EQ(Drain(out.ReadEnd()), "x\n");
  EXPECT_EQ(Drain(err.ReadEnd()), "Aborting...\n");
}

}  // namespace

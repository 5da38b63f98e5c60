#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/byte_sink.h"
#include "console/console_renderer.h"

// The transcript for a pipe, a file or a job log: the texts printed at the cursor in order,
// each line end as "\n", no control sequences. Values shown at a place (progress) are left
// out. The lines of an abort report go to the error stream, everything else to the output
// stream. Bytes pass unchanged.
class PlainRenderer final : public ConsoleRenderer {
 public:
  // Writes to the two descriptors (standard output and standard error in the program).
  PlainRenderer(int out_fd, int err_fd);
  PlainRenderer(std::unique_ptr<ByteSink> out, std::unique_ptr<ByteSink> err);
  ~PlainRenderer() override;  // delivers what is still buffered

  void Printed(std::string_view text) override;
  void BottomCleared() override;
  void ReplyPlaced(std::string_view reply) override;
  void AbortReportBegins() override { in_report_ = true; }
  void AbortReportEnds() override;
  void Refresh(const Console& console, std::uint32_t changed_rows) override;
  void Busy(const Console& /*console*/, std::uint32_t /*changed_rows*/) override {}

 private:
  // One output stream with its own buffer.
  struct Stream {
    std::unique_ptr<ByteSink> sink;
    std::string pending;
    void Flush();
  };

  Stream& Current() { return in_report_ ? err_ : out_; }
  Stream& Other(const Stream& stream) { return &stream == &out_ ? err_ : out_; }
  void Append(Stream& stream, std::string_view bytes);
  void FlushBoth();

  Stream out_;
  Stream err_;
  bool in_report_ = false;
  // The stream holding the unfinished last line of the transcript, if there is one.
  Stream* open_line_ = nullptr;
};

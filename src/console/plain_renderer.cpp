#include "console/plain_renderer.h"

#include <utility>

namespace {

// Large enough that a run's few screen lines go out in one write.
constexpr size_t FlushThreshold = 64 * 1024;

}  // namespace

PlainRenderer::PlainRenderer(int out_fd, int err_fd)
    : PlainRenderer(std::make_unique<FdSink>(out_fd), std::make_unique<FdSink>(err_fd)) {}

PlainRenderer::PlainRenderer(std::unique_ptr<ByteSink> out, std::unique_ptr<ByteSink> err) {
  out_.sink = std::move(out);
  err_.sink = std::move(err);
}

PlainRenderer::~PlainRenderer() { FlushBoth(); }

void PlainRenderer::Printed(std::string_view text) { Append(Current(), text); }

void PlainRenderer::BottomCleared() {
  // Ends the unfinished line in the stream it was written to, so that a report that begins
  // mid-line leaves the output stream with whole lines.
  if (open_line_ != nullptr) Append(*open_line_, "\n");
}

void PlainRenderer::ReplyPlaced(std::string_view reply) {
  Stream& stream = Current();
  Append(stream, reply);
  Append(stream, "\n");
}

void PlainRenderer::AbortReportEnds() {
  in_report_ = false;
  FlushBoth();
}

void PlainRenderer::Refresh(const Console& /*console*/, std::uint32_t /*changed_rows*/) {
  FlushBoth();
}

// Whatever the other stream holds is delivered first, so that the two streams, read together,
// keep the order of the transcript.
void PlainRenderer::Append(Stream& stream, std::string_view bytes) {
  if (bytes.empty()) return;
  Other(stream).Flush();
  stream.pending.append(bytes);
  if (stream.pending.size() >= FlushThreshold) stream.Flush();
  open_line_ = bytes.back() == '\n' ? nullptr : &stream;
}

void PlainRenderer::FlushBoth() {
  out_.Flush();
  err_.Flush();
}

void PlainRenderer::Stream::Flush() {
  if (pending.empty()) return;
  sink->Write(pending);
  pending.clear();
}

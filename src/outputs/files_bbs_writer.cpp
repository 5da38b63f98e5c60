/*
 * Writes FILES.BBS lines from the cut fields of each entry, reusing one line buffer for the entry
 * line and for each extended line.
 */
#include "outputs/files_bbs_writer.h"

#include "core/ekd_layout.h"
#include "core/text_fields.h"

namespace {
// The description's column, where the continuation mark "|" stands too.
constexpr std::size_t DescriptionColumn = 14;
}  // namespace

void FilesBbsWriter::Comment(std::string_view line) {
  if (line.substr(0, Ekd::HeaderMark.size()) == Ekd::HeaderMark) return;
  out_.WriteLine(line, {});
}

void FilesBbsWriter::Entry(const WrittenEntry& entry) {
  ReadEntryFields(entry, fields_);
  line_.assign(fields_.Name);
  if (!fields_.Description.empty()) {
    // Pads the name to 13 bytes so the description starts in column 14, or adds one blank after a
    // longer name: "THIRTEEN.ZIPX" gets one.
    line_.resize(std::max(line_.size() + 1, DescriptionColumn - 1), ' ');
    line_.append(fields_.Description);
  }
  out_.WriteLine(line_, {});
  for (std::string_view text : fields_.ExtTexts) {
    line_.assign(DescriptionColumn - 1, ' ');
    line_.append("| ").append(text);
    // An empty extended text leaves just "|".
    StripTrailing(line_, ' ');
    out_.WriteLine(line_, {});
  }
}

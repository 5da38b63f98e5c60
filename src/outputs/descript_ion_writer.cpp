#include "outputs/descript_ion_writer.h"

namespace {
void AppendText(std::string& line, std::string_view text) {
  for (char c : text) line += c == '\x04' || c == '\r' || c == '\n' ? ' ' : c;
}
}  // namespace

void DescriptIonWriter::Entry(const WrittenEntry& entry) {
  ReadEntryFields(entry, fields_);
  line_.clear();
  AppendText(line_, fields_.Description);
  for (std::string_view text : fields_.ExtTexts) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    if (!line_.empty()) line_ += ' ';
    AppendText(line_, text.substr(first));
  }
  if (line_.empty()) return;
  const bool quoted = fields_.Name.find(' ') != std::string_view::npos;
  std::string name =
      quoted ? "\"" + std::string(fields_.Name) + "\" " : std::string(fields_.Name) + " ";
  out_.WriteLine(name, line_);
}

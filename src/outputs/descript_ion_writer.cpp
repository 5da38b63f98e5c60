#include "outputs/descript_ion_writer.h"

namespace {
// Appends `text` with byte 4 (which begins a program's data) and line ends as blanks.
void AppendText(std::string& line, std::string_view text) {
  const std::size_t start = line.size();
  line.append(text);
  for (std::size_t at = start; at < line.size(); ++at) {
    if (line[at] == '\x04' || line[at] == '\r' || line[at] == '\n') line[at] = ' ';
  }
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
  name_.clear();
  if (quoted) name_ += '"';
  name_.append(fields_.Name);
  if (quoted) name_ += '"';
  name_ += ' ';
  out_.WriteLine(name_, line_);
}

#include "outputs/json_lines_writer.h"

#include "outputs/cp437_text.h"

void JsonLinesWriter::Entry(const WrittenEntry& entry) {
  ReadEntryFields(entry, fields_);
  line_.assign("{\"name\":\"");
  AppendJsonText(line_, fields_.Name);
  line_.append("\",\"size\":");
  unsigned long long size = 0;
  if (SizeValue(fields_.Size, size)) {
    AppendNumber(line_, size);
  } else {
    line_.append("null");
  }
  line_.append(",\"date\":");
  Date date;
  if (DateValue(fields_.Date, century_pivot_, date)) {
    line_ += '"';
    AppendIsoDate(line_, date);
    line_ += '"';
  } else {
    line_.append("null");
  }
  line_.append(",\"description\":\"");
  AppendJsonText(line_, fields_.Description);
  for (std::string_view text : fields_.ExtTexts) {
    line_.append("\\n");
    AppendJsonText(line_, text);
  }
  line_.append("\",\"category\":\"");
  AppendJsonText(line_, fields_.Category);
  line_.append("\",\"line\":");
  AppendNumber(line_, entry.LineNumber);
  line_ += '}';
  out_.WriteLine(line_, {});
}

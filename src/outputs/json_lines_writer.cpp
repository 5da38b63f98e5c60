#include "outputs/json_lines_writer.h"

#include "outputs/cp437_text.h"

void JsonLinesWriter::Entry(const WrittenEntry& entry) {
  ReadEntryFields(entry, fields_);
  line_.assign("{\"name\":\"");
  AppendJsonText(line_, fields_.Name);
  line_.append("\",\"size\":");
  unsigned long long size = 0;
  line_.append(SizeValue(fields_.Size, size) ? std::to_string(size) : "null");
  line_.append(",\"date\":");
  Date date;
  line_.append(DateValue(fields_.Date, century_pivot_, date) ? "\"" + IsoDate(date) + "\""
                                                             : "null");
  line_.append(",\"description\":\"");
  AppendJsonText(line_, fields_.Description);
  for (std::string_view text : fields_.ExtTexts) {
    line_.append("\\n");
    AppendJsonText(line_, text);
  }
  line_.append("\",\"category\":\"");
  AppendJsonText(line_, fields_.Category);
  line_.append("\",\"line\":").append(std::to_string(entry.LineNumber)).append("}");
  out_.WriteLine(line_, {});
}

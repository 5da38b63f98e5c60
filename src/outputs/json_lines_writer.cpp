/*
 * Writes one JSON object per entry on one line. The entry's fields are read, the whole line's room
 * is reserved in advance, and the texts are escaped as JSON. The size and date become values, or
 * null where they do not parse.
 */
#include "outputs/json_lines_writer.h"

#include "outputs/cp437_text.h"

namespace {

// The keys, quotes and separators of an object, and its numbers and date.
constexpr std::size_t ObjectFrame = 128 + 2 * NumberBound + IsoDateBound;

}  // namespace

void JsonLinesWriter::Entry(const WrittenEntry& entry) {
  ReadEntryFields(entry, fields_);
  char* const start = out_.LineRoom(JsonTextBound(FieldBytes(fields_)) + ObjectFrame);
  char* out = PutBytes(start, "{\"name\":\"");
  out = PutJsonText(out, fields_.Name);
  out = PutBytes(out, "\",\"size\":");
  unsigned long long size = 0;
  // "1,234" becomes 1234; an empty or unreadable size is written as null.
  out = SizeValue(fields_.Size, size) ? PutNumber(out, size) : PutBytes(out, "null");
  out = PutBytes(out, ",\"date\":");
  Date date;
  if (DateValue(fields_.Date, century_pivot_, date)) {
    *out++ = '"';
    out = PutIsoDate(out, date);
    *out++ = '"';
  } else {
    out = PutBytes(out, "null");
  }
  out = PutBytes(out, ",\"description\":\"");
  out = PutJsonText(out, fields_.Description);
  for (std::string_view text : fields_.ExtTexts) {
    // The extended texts join the description as escaped line breaks inside one JSON string.
    out = PutBytes(out, "\\n");
    out = PutJsonText(out, text);
  }
  out = PutBytes(out, "\",\"category\":\"");
  out = PutJsonText(out, fields_.Category);
  out = PutBytes(out, "\",\"line\":");
  // The entry's line number in the directory, so a consumer can find the entry's line.
  out = PutNumber(out, entry.LineNumber);
  *out++ = '}';
  out_.EndLine(out);
}

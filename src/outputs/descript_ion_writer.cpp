#include "outputs/descript_ion_writer.h"

#include "core/text_fields.h"

namespace {

// The bytes written as they stand: all but byte 4 and the line ends, written as blanks.
constexpr ByteSet Kept = AllBytesBut(std::string_view("\x04\r\n", 3));

// Writes `text` at `out` as a part of the description; gives the place behind it.
char* PutText(char* out, std::string_view text) {
  return PutEscaped(out, text, Kept, [](char* at, unsigned char) {
    *at = ' ';
    return at + 1;
  });
}

}  // namespace

void DescriptIonWriter::Entry(const WrittenEntry& entry) {
  ReadEntryFields(entry, fields_);
  bool described = !fields_.Description.empty();
  for (std::string_view text : fields_.ExtTexts) {
    described = described || !WithoutOuterBlanks(text).empty();
  }
  if (!described) return;
  // The name field ends at its first blank, so a name never needs the quotes of this format.
  char* out = out_.LineRoom(FieldBytes(fields_) + 1);
  out = PutBytes(out, fields_.Name);
  *out++ = ' ';
  char* const description = out;
  out = PutText(out, fields_.Description);
  for (std::string_view text : fields_.ExtTexts) {
    // Extended texts come without trailing blanks; the leading ones go.
    text = WithoutOuterBlanks(text);
    if (text.empty()) continue;
    if (out != description) *out++ = ' ';
    out = PutText(out, text);
  }
  out_.EndLine(out);
}

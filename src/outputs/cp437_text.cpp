#include "outputs/cp437_text.h"

#include <array>

#include "core/cp437.h"
#include "core/text_fields.h"

namespace {

bool IsPrintableAscii(unsigned char byte) { return byte >= 32 && byte < 127; }

// The printable ASCII bytes but `escaped`: those a format shows as they are.
constexpr ByteSet PrintableAsciiBut(std::string_view escaped) {
  std::array<char, 95> members{};
  std::size_t count = 0;
  for (char byte = 32; byte < 127; ++byte) {
    if (escaped.find(byte) == std::string_view::npos) members[count++] = byte;
  }
  return ByteSet(std::string_view(members.data(), count));
}

constexpr ByteSet JsonPlain = PrintableAsciiBut("\"\\");
constexpr ByteSet HtmlPlain = PrintableAsciiBut("&<>\"'");

// Appends `bytes` to `out`: each run of bytes of `plain` in one piece, every other byte as
// `escape` writes it. Most description bytes are plain, so a text costs a few appends rather
// than one per byte.
template <typename Escape>
void AppendEscaped(std::string& out, std::string_view bytes, const ByteSet& plain, Escape escape) {
  std::size_t run = 0;  // where the run of plain bytes not yet appended begins
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (plain.Has(bytes[at])) continue;
    out.append(bytes.data() + run, at - run);
    escape(out, static_cast<unsigned char>(bytes[at]));
    run = at + 1;
  }
  out.append(bytes.data() + run, bytes.size() - run);
}

// "&#xHEX;" (upper-case digits, no leading zeros) of the character code page 437 shows for
// `byte`.
void AppendHtmlReference(std::string& out, unsigned char byte) {
  constexpr std::string_view HexDigits = "0123456789ABCDEF";
  char digits[8];
  int count = 0;
  for (auto value = static_cast<unsigned>(Cp437CodePoint(byte)); count == 0 || value != 0;
       value >>= 4) {
    digits[count++] = HexDigits[value & 15];
  }
  out.append("&#x");
  while (count > 0) out += digits[--count];
  out += ';';
}

}  // namespace

void AppendJsonText(std::string& out, std::string_view bytes) {
  AppendEscaped(out, bytes, JsonPlain, [](std::string& text, unsigned char byte) {
    if (IsPrintableAscii(byte)) {  // a quote or a backslash
      text += '\\';
      text += static_cast<char>(byte);
    } else {
      text.append(Cp437Utf8(byte));
    }
  });
}

void AppendHtmlText(std::string& out, std::string_view bytes) {
  AppendEscaped(out, bytes, HtmlPlain, [](std::string& text, unsigned char byte) {
    switch (byte) {
      case '&':
        text.append("&amp;");
        break;
      case '<':
        text.append("&lt;");
        break;
      case '>':
        text.append("&gt;");
        break;
      case '"':
        text.append("&quot;");
        break;
      case '\'':
        text.append("&#39;");
        break;
      default:
        AppendHtmlReference(text, byte);
    }
  });
}

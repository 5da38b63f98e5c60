/*
 * Escapes code page 437 text for JSON and HTML. Printable ASCII bytes outside each format's
 * special set are left for PutEscaped to copy, and the lambda given to PutEscaped writes every
 * other byte. JSON gets a backslash escape or the character's UTF-8, and HTML gets an entity. The
 * Append forms grow a string by the format's bound, write into it, then shrink it to what was
 * written.
 */
#include "outputs/cp437_text.h"

#include "core/cp437.h"
#include "core/text_fields.h"
#include "outputs/entry_fields.h"

namespace {

constexpr bool IsPrintableAscii(unsigned char byte) { return byte >= 32 && byte < 127; }

// The printable ASCII bytes but `escaped`: those a format shows as they are.
constexpr ByteSet PrintableAsciiBut(std::string_view escaped) {
  return BytesWhere([escaped](char c) {
    return IsPrintableAscii(static_cast<unsigned char>(c)) &&
           escaped.find(c) == std::string_view::npos;
  });
}

constexpr ByteSet JsonPlain = PrintableAsciiBut("\"\\");
constexpr ByteSet HtmlPlain = PrintableAsciiBut("&<>\"'");

// "&#xHEX;" (upper-case digits, no leading zeros) of the character code page 437 shows for
// `byte`.
char* PutHtmlReference(char* out, unsigned char byte) {
  constexpr std::string_view HexDigits = "0123456789ABCDEF";
  char digits[8];
  int count = 0;
  // Testing count == 0 lets a zero code point still give the digit "0". A code point of 0x2591 is
  // stored as 1, 9, 5, 2 and written back as &#x2591;.
  for (auto value = static_cast<unsigned>(Cp437CodePoint(byte)); count == 0 || value != 0;
       value >>= 4) {
    digits[count++] = HexDigits[value & 15];
  }
  out = PutBytes(out, "&#x");
  while (count > 0) *out++ = digits[--count];
  *out++ = ';';
  return out;
}

// Appends what `put` writes, in at most `bound` bytes, to `text`.
template <typename Writer>
void AppendPut(std::string& text, std::size_t bound, Writer put) {
  const std::size_t at = text.size();
  text.resize(at + bound);
  // The second resize cuts the string to where put stopped, so the bound only has to be at least
  // as large as what is written.
  text.resize(static_cast<std::size_t>(put(text.data() + at) - text.data()));
}

}  // namespace

char* PutJsonText(char* out, std::string_view bytes) {
  return PutEscaped(out, bytes, JsonPlain, [](char* at, unsigned char byte) {
    // Of the printable ASCII bytes, only the quote and the backslash reach this point, since the
    // rest are in JsonPlain.
    if (IsPrintableAscii(byte)) {  // a quote or a backslash
      *at++ = '\\';
      *at++ = static_cast<char>(byte);
      return at;
    }
    return PutBytes(at, Cp437Utf8(byte));
  });
}

char* PutHtmlText(char* out, std::string_view bytes) {
  return PutEscaped(out, bytes, HtmlPlain, [](char* at, unsigned char byte) {
    switch (byte) {
      case '&':
        return PutBytes(at, "&amp;");
      case '<':
        return PutBytes(at, "&lt;");
      case '>':
        return PutBytes(at, "&gt;");
      case '"':
        return PutBytes(at, "&quot;");
      case '\'':
        return PutBytes(at, "&#39;");
      default:
        return PutHtmlReference(at, byte);
    }
  });
}

void AppendJsonText(std::string& out, std::string_view bytes) {
  AppendPut(out, JsonTextBound(bytes.size()), [&](char* at) { return PutJsonText(at, bytes); });
}

void AppendHtmlText(std::string& out, std::string_view bytes) {
  AppendPut(out, HtmlTextBound(bytes.size()), [&](char* at) { return PutHtmlText(at, bytes); });
}

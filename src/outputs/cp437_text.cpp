#include "outputs/cp437_text.h"

#include <cstdio>

#include "core/cp437.h"

namespace {
bool IsPrintableAscii(unsigned char byte) { return byte >= 32 && byte < 127; }
}  // namespace

void AppendJsonText(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (IsPrintableAscii(byte)) {
      out += c;
    } else {
      out.append(Cp437Utf8(byte));
    }
  }
}

void AppendHtmlText(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if (IsPrintableAscii(byte)) {
          out += c;
        } else {
          char reference[16];
          std::snprintf(reference, sizeof reference, "&#x%X;",
                        static_cast<unsigned>(Cp437CodePoint(byte)));
          out += reference;
        }
    }
  }
}

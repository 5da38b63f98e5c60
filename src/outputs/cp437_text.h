#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Directory texts are code page 437 bytes; the exports show them as Unicode text, each byte as
// the character the console shows for it (control bytes as their pictures), so that nothing in
// a description can end a string or a tag early or reach a browser as a control character.

// Appends `bytes` as the contents of a JSON string (without the quotes): `"` and `\` escaped,
// every byte outside printable ASCII as its character in UTF-8.
void AppendJsonText(std::string& out, std::string_view bytes);

// Appends `bytes` as HTML text, usable in an attribute value too: `&`, `<`, `>`, `"` and `'` as
// entities, every byte outside printable ASCII as a numeric character reference.
void AppendHtmlText(std::string& out, std::string_view bytes);

// The most bytes that the forms above write for `size` bytes of text: three for a character
// in UTF-8, eight for a character reference ("&#x2302;").
constexpr std::size_t JsonTextBound(std::size_t size) { return 3 * size; }
constexpr std::size_t HtmlTextBound(std::size_t size) { return 8 * size; }

// The same written at `out`, which has room for the bound; each gives the place behind what it
// wrote. For lines built in place (LineWriter::LineRoom).
char* PutJsonText(char* out, std::string_view bytes);
char* PutHtmlText(char* out, std::string_view bytes);

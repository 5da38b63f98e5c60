#pragma once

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

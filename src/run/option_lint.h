#pragma once

#include <string>
#include <string_view>
#include <vector>

// Checks of one option line as the keyword rules read it, for `talvex --check`: words
// beginning with "/" that are no keyword, keywords whose value is the rest of their line put
// anywhere but at its start or followed by other keywords, a "/RUN" that does not end the run,
// and text that no keyword takes.

// The keywords, each as it is written: "/BATCH", "/STARTDIR=".
const std::vector<std::string_view>& Keywords();

// The keyword nearest to `word` (as "/NAME" or "/NAME="): the fewest characters changed,
// added or removed; the first in Keywords() of equals.
std::string_view NearestKeyword(std::string_view word);

// Appends to `findings` one text for each fault of the option line `raw` (as read: any case,
// blanks where they stand).
void LintOptionLine(std::string_view raw, std::vector<std::string>& findings);

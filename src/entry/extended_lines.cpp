#include "entry/extended_lines.h"

#include <cmath>

void UnfoldExtLines(std::string& StartLine, ExtLines& StartExt, bool ExtendedBeforeName) {
  std::size_t mark = StartLine.find(FoldMark);
  if (mark == std::string::npos) return;
  const std::size_t entry_length = mark;  // L
  const std::size_t piece_step = entry_length + FoldMark.size();
  const double exact =
      static_cast<double>(StartLine.size() - entry_length) / static_cast<double>(piece_step);
  const long pieces = std::lrint(exact);  // halves go to the even count
  const int kept = static_cast<int>(std::min<long>(pieces, MaxExtLines));

  StartExt.Clear();
  for (int k = 1; k <= kept; ++k) {
    // The pieces kept are the nearest ones; with extended lines before the name the list
    // holds them farthest first.
    long j = ExtendedBeforeName ? kept - k + 1 : k;
    std::size_t from =
        entry_length + FoldMark.size() + static_cast<std::size_t>(j - 1) * piece_step;
    std::string_view line(StartLine);
    StartExt.Append(from < line.size() ? line.substr(from, entry_length) : std::string_view());
  }
  StartLine.resize(entry_length);
}

void FoldExtLines(ExtLines& StartExt, std::string& FoldedText, bool ExtendedBeforeName) {
  const int count = StartExt.Count();
  if (!ExtendedBeforeName) {
    for (int k = 1; k <= count; ++k) {
      FoldedText.append(FoldMark);
      FoldedText.append(StartExt[k]);
    }
  } else {
    // The list holds the farthest text first; prepending each in turn puts the nearest first.
    for (int k = count; k >= 1; --k) {
      FoldedText.append(FoldMark);
      FoldedText.append(StartExt[k]);
    }
  }
  StartExt.Clear();
}

ExtWriteOrder MakeExtWriteOrder(bool TargetSortedByDate, bool ExtendedBeforeName, int count) {
  if (TargetSortedByDate == ExtendedBeforeName) return {1, count, 1};
  return {count, 1, -1};
}

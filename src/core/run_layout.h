#pragma once

#include <cstddef>
#include <cstdint>

#include "core/merge_key.h"
#include "core/run_settings.h"

// The values a run fixes before its first line is written, from its settings and from its
// target's first line: the key length and the two limit keys, the order, the record length and
// the category columns, and which of the added fields are on. Made by the one function below
// for the run, --check and the tests alike.
struct RunLayout {
  int KeyLen = 6;
  MergeKey HighKey;  // KeyLen bytes 255
  MergeKey LowKey;   // KeyLen bytes 0
  bool ByDate = true;
  int LineLen = 0;
  int CatPos = 0;  // first of the three category columns, LineLen - 2
  bool AddCatOn = false;
  bool AddDateOn = false;
  bool AddDescOn = false;
  // How start entry lines are read: a fixed-column listing by its settings; the readers of the
  // other listing formats and the folder scan hand back EKD lines (name from column 1, copied
  // as they stand, no category code, extended lines after the entry).
  int StartNameAt = 1;
  bool ConvertStart = false;
  bool StartIsEkd = false;
  bool ExtendedBeforeName = false;
};

// What the record length of a run comes to, from /NEWLEN= and the length of the target's first
// line (0 without a target or with an empty one).
enum class LineLenProblem {
  None,
  NewLenTooShort,     // /NEWLEN= of 1 to 75
  FirstLineTooShort,  // a target first line of 1 to 75 characters
  FirstLineTooLong,   // longer than a record can be
  Unknown,            // neither a target line nor /NEWLEN= gives one
};
struct LineLenChoice {
  int LineLen = 0;
  LineLenProblem Problem = LineLenProblem::None;
};
LineLenChoice ChooseLineLen(int16_t NewLen, std::size_t target_first_length);

// The layout of a run; the settings' columns are checked (ConvertWhenColumnsMoved) before. The
// key length follows the order the settings had before the target's header was read
// (`key_by_date`); the order itself follows the settings as they are now.
RunLayout MakeRunLayout(const RunSettings& settings, bool key_by_date, int LineLen);

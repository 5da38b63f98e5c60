#pragma once

#include <string>

#include "console/console.h"
#include "core/merge_key.h"
#include "core/run_watcher.h"

// What one run works on besides its settings: the values fixed when it begins, the record
// being built, the verdicts on the current start entry, the counters and the progress places.
struct RunState {
  int KeyLen = 6;
  MergeKey HighKey;  // KeyLen bytes 255
  MergeKey LowKey;   // KeyLen bytes 0
  int LineLen = 0;
  int CatPos = 0;  // first of the three category columns, LineLen - 2
  bool AddCatOn = false;
  bool AddDateOn = false;
  bool AddDescOn = false;

  std::string OutLine;     // the record being built, always LineLen characters
  std::string FoldedText;  // written behind OutLine on the same line
  bool EntryValid = true;
  bool DescFromDiz = false;

  // Wide enough for the true count of any merge.
  long long BadNameCount = 0;
  long long BadSizeCount = 0;
  long long CatReplaceCount = 0;  // over all runs of the program

  // Hears of the run's entries and lines for its report; null when there is none.
  RunWatcher* Watcher = nullptr;

  // Where the progress values go (row 1, column 1 until the run fixes them).
  ValuePlace WrittenNamePos;
  ValuePlace TargetKeyPos;
  ValuePlace StartKeyPos;
  ValuePlace ReplaceCountPos;
};

#pragma once

#include "merge/target_reader.h"
#include "start/start_item.h"

// The two-input merge of a run: it reads the start source and the target and says, step by
// step, what goes to the new directory next. Comment lines go the moment their input reaches
// them, so they stay behind the entry that preceded them in their own input. Entries go in
// ascending key order; on equal keys the start entry first. The inputs are neither sorted nor
// checked: an entry out of order goes when it reaches the head of its input. An exhausted
// input comes after every key, so an entry whose key is all bytes 255 is an ordinary entry.
class Merge {
 public:
  enum class Step {
    StartComment,    // Start() holds a comment line
    StartExcluded,   // Start() holds an entry that its source leaves out, with the reason
    TargetComment,   // Target() holds a comment line (with extended lines gathered before it)
    FirstReadsDone,  // both inputs hold their first entry: the place of the header line
    StartEntry,      // Start()'s entry goes now
    TargetEntry,     // Target()'s entry goes now
    TargetTrailing,  // Target() holds extended lines that no entry followed: they go last
    End,
  };

  // Without a target, `target` is null. `century` places two-digit years of date keys
  // (CompareInCentury); below 0 keys compare as written.
  Merge(StartSource& start, TargetSource* target, int century = -1)
      : start_(start), target_(target), century_(century) {}

  Step Next();
  // Whether the step Next gave last read a new entry of that input (it goes later, as a
  // StartEntry or TargetEntry step): the moment its key is known.
  bool StartEntryRead() const { return start_read_; }
  bool TargetEntryRead() const { return target_read_; }
  StartItem& Start() { return start_item_; }
  TargetItem& Target() { return target_item_; }

 private:
  enum class Input { NeedsRead, Holds, Exhausted };

  StartSource& start_;
  TargetSource* target_;
  int century_;
  StartItem start_item_;
  TargetItem target_item_;
  Input start_state_ = Input::NeedsRead;
  Input target_state_ = Input::NeedsRead;
  bool first_reads_done_ = false;
  bool start_read_ = false;
  bool target_read_ = false;
  bool trailing_ = false;  // the target's last item is its trailing extended lines
};

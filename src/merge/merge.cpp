#include "merge/merge.h"

void Merge::FirstReads() {
  start_.NextEntry();
  if (!target_.Exhausted()) target_.NextEntry();
}

void MergeInput::EmitWhileBefore(const MergeKey* limit, bool ties_too, int century) {
  while (!Exhausted() && ComesBefore(Key(), limit, ties_too, century)) {
    EmitEntry();
    NextEntry();
  }
}

void Merge::MergeInputs(int century) {
  // The keys are the inputs' own, so they are read in place after every step. An exhausted
  // input sorts after every key; on equal keys the start entries go first.
  const MergeKey& start_key = start_.Key();
  const MergeKey& target_key = target_.Key();
  while (!target_.Exhausted() || !start_.Exhausted()) {
    target_.EmitWhileBefore(start_.Exhausted() ? nullptr : &start_key, false, century);
    start_.EmitWhileBefore(target_.Exhausted() ? nullptr : &target_key, true, century);
  }
}

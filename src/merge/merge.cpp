#include "merge/merge.h"

void Merge::FirstReads() {
  start_.NextEntry();
  if (!target_.Exhausted()) target_.NextEntry();
}

void Merge::MergeInputs() {
  // The keys are the inputs' own, so they are read in place after every step.
  const MergeKey& start_key = start_.Key();
  const MergeKey& target_key = target_.Key();
  bool start_done = start_.Exhausted();
  bool target_done = target_.Exhausted();
  auto write_start = [&] {
    start_.EmitEntry();
    start_.NextEntry();
    start_done = start_.Exhausted();
  };
  auto write_target = [&] {
    target_.EmitEntry();
    target_.NextEntry();
    target_done = target_.Exhausted();
  };
  // An exhausted input sorts after every key.
  while (!target_done || !start_done) {
    while (!target_done && (start_done || target_key < start_key)) write_target();
    while (!start_done && (target_done || start_key < target_key)) write_start();
    while (!start_done && !target_done && start_key == target_key) write_start();
  }
}

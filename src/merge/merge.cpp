#include "merge/merge.h"

namespace {

bool Less(const MergeInput& a, const MergeInput& b) {
  if (a.Exhausted()) return false;
  return b.Exhausted() || a.Key() < b.Key();
}

bool Equal(const MergeInput& a, const MergeInput& b) {
  if (a.Exhausted() || b.Exhausted()) return a.Exhausted() == b.Exhausted();
  return a.Key() == b.Key();
}

}  // namespace

void Merge::FirstReads() {
  start_.NextEntry();
  if (!target_.Exhausted()) target_.NextEntry();
}

void Merge::MergeInputs() {
  while (!target_.Exhausted() || !start_.Exhausted()) {
    while (Less(target_, start_)) {
      target_.EmitEntry();
      target_.NextEntry();
    }
    while (Less(start_, target_)) {
      start_.EmitEntry();
      start_.NextEntry();
    }
    while (!start_.Exhausted() && Equal(target_, start_)) {
      start_.EmitEntry();
      start_.NextEntry();
    }
  }
}

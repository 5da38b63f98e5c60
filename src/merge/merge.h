#pragma once

// Folder merge/: the target directory reader, the merge of the start and target entries by
// key, and the single writer of the new directory. Builds on core/.

#include "core/merge_key.h"

// One input of the merge: a reader that holds its current entry and the way that entry is
// written. An exhausted input sorts after every key, so an entry whose key is all bytes 255
// is still an ordinary entry.
class MergeInput {
 public:
  virtual ~MergeInput() = default;
  virtual void NextEntry() = 0;
  virtual void EmitEntry() = 0;
  virtual bool Exhausted() const = 0;
  // The key of the current entry: one the input keeps for good and updates in place.
  virtual const MergeKey& Key() const = 0;
  // Writes the current entry and reads the next as long as the input lasts and the key comes
  // before `limit` (or equals it, with `ties_too`); a null `limit` means to the end. An input
  // may run this loop itself, without a virtual call per entry.
  virtual void EmitWhileBefore(const MergeKey* limit, bool ties_too, int century);
};

// True when `key` comes before `limit` (a null limit comes after every key), or equals it and
// `ties_too` is set. `century` places two-digit years (CompareInCentury); below 0 it is unused.
inline bool ComesBefore(const MergeKey& key, const MergeKey* limit, bool ties_too,
                        int century = -1) {
  return limit == nullptr || CompareInCentury(key, *limit, century) < 0 ||
         (ties_too && key == *limit);
}

// Merges the start entries into the target entries in ascending key order; on equal keys the
// start entries go first. The inputs are neither sorted nor checked: an entry out of order is
// written when it reaches the head of its input.
class Merge {
 public:
  Merge(MergeInput& start, MergeInput& target) : start_(start), target_(target) {}

  // The first entry of each input; the comment lines in front of them are written on the way.
  void FirstReads();
  // Writes both inputs to their ends. `century` places two-digit years of date keys
  // (CompareInCentury); below 0 the keys compare as written.
  void MergeInputs(int century = -1);

 private:
  MergeInput& start_;
  MergeInput& target_;
};

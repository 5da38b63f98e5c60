/*
 * Steps a two-way merge of start and target entries, returning one event per call. An input is
 * read only when it needs a new item. Comments and excluded lines return at once and leave the
 * input waiting to be read again. FirstReadsDone comes once, after the first reads. Then the lower
 * key goes out; after both inputs run out, any held trailing target part comes, and finally End.
 */
#include "merge/merge.h"

Merge::Step Merge::Next() {
  start_read_ = false;
  target_read_ = false;
  // A comment returns before the target is read; the next call reads the start again because its
  // state is still NeedsRead.
  if (start_state_ == Input::NeedsRead) {
    if (!start_.Next(start_item_)) {
      start_state_ = Input::Exhausted;
    } else if (start_item_.kind == StartItem::Kind::Comment) {
      return Step::StartComment;
    } else if (start_item_.kind == StartItem::Kind::Excluded) {
      return Step::StartExcluded;
    } else {
      start_state_ = Input::Holds;
      start_read_ = true;
    }
  }
  if (target_state_ == Input::NeedsRead) {
    if (target_ == nullptr || !target_->NextTargetEntry(target_item_)) {
      target_state_ = Input::Exhausted;
    } else if (target_item_.kind == TargetItem::Kind::Comment) {
      return Step::TargetComment;
    } else if (target_item_.kind == TargetItem::Kind::Trailing) {
      target_state_ = Input::Exhausted;
      trailing_ = true;
    } else {
      target_state_ = Input::Holds;
      target_read_ = true;
    }
  }
  if (!first_reads_done_) {
    first_reads_done_ = true;
    return Step::FirstReadsDone;
  }
  const bool start_holds = start_state_ == Input::Holds;
  const bool target_holds = target_state_ == Input::Holds;
  // The comparison is strict, so on equal keys the start entry is taken first.
  if (target_holds &&
      (!start_holds || CompareInCentury(target_item_.Key, start_item_.Key, century_) < 0)) {
    target_state_ = Input::NeedsRead;
    return Step::TargetEntry;
  }
  if (start_holds) {
    start_state_ = Input::NeedsRead;
    return Step::StartEntry;
  }
  if (trailing_) {
    trailing_ = false;
    return Step::TargetTrailing;
  }
  return Step::End;
}

/*
 * Drives Merge over in-memory sources and checks the order of its steps. FakeStart and FakeTarget
 * turn short texts into items whose key is the whole text, with the first character choosing the
 * kind. Steps calls Next until End and logs any read before the step's own written line or header
 * mark. Written drops those read records, so most cases compare only what goes out.
 */
#include "merge/merge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Items given as texts: "*..." a comment, "!..." an excluded entry, anything else an entry
// with that key.
class FakeStart : public StartSource {
 public:
  explicit FakeStart(std::vector<std::string> items) : items_(std::move(items)) {}
  // Returns false once every item has been handed out; Assign cuts the key to the key capacity.
  bool Next(StartItem& item) override {
    if (at_ == items_.size()) return false;
    const std::string& text = items_[at_++];
    item.kind = text[0] == '*'   ? StartItem::Kind::Comment
                : text[0] == '!' ? StartItem::Kind::Excluded
                                 : StartItem::Kind::Entry;
    item.Line = text;
    item.Key.Assign(text);
    return true;
  }
  void Close() override {}

 private:
  std::vector<std::string> items_;
  std::size_t at_ = 0;
};

// As FakeStart; "~" is the trailing item of extended lines no entry followed.
class FakeTarget : public TargetSource {
 public:
  explicit FakeTarget(std::vector<std::string> items) : items_(std::move(items)) {}
  bool NextTargetEntry(TargetItem& item) override {
    if (at_ == items_.size()) return false;
    const std::string& text = items_[at_++];
    item.kind = text[0] == '*'   ? TargetItem::Kind::Comment
                : text[0] == '~' ? TargetItem::Kind::Trailing
                                 : TargetItem::Kind::Entry;
    item.Line = text;
    item.Key.Assign(text);
    return true;
  }

 private:
  std::vector<std::string> items_;
  std::size_t at_ = 0;
};

// The steps of a whole merge, as the run's loop meets them: what is written ("S..." and "T..."
// with their line), where the header goes ("H"), and each read of an entry ("rS...", "rT...").
std::vector<std::string> Steps(const std::vector<std::string>& start,
                               const std::vector<std::string>& target) {
  FakeStart start_source(start);
  FakeTarget target_source(target);
  Merge merge(start_source, &target_source);
  std::vector<std::string> log;
  for (;;) {
    const Merge::Step step = merge.Next();
    // Reads are logged before the step's line because the flags describe the step Next has just
    // given.
    if (merge.StartEntryRead()) log.push_back("rS" + merge.Start().Line);
    if (merge.TargetEntryRead()) log.push_back("rT" + std::string(merge.Target().Line));
    switch (step) {
      case Merge::Step::StartComment:
      case Merge::Step::StartEntry:
        log.push_back("S" + merge.Start().Line);
        break;
      case Merge::Step::StartExcluded:
        log.push_back("X" + merge.Start().Line);
        break;
      case Merge::Step::TargetComment:
      case Merge::Step::TargetEntry:
      case Merge::Step::TargetTrailing:
        log.push_back("T" + std::string(merge.Target().Line));
        break;
      case Merge::Step::FirstReadsDone:
        log.push_back("H");
        break;
      case Merge::Step::End:
        return log;
    }
  }
}

// Only what is written, and the header's place.
std::vector<std::string> Written(const std::vector<std::string>& start,
                                 const std::vector<std::string>& target) {
  std::vector<std::string> written;
  for (const std::string& step : Steps(start, target)) {
    // Read records begin with 'r', and written ones begin with S, T, X or H, so the first
    // character is enough to tell them apart.
    if (step[0] != 'r') written.push_back(step);
  }
  return written;
}

struct MergeCase {
  const char* name;
  std::vector<std::string> start, target, expected;
};

TEST(Merge, WritesBothInputsInKeyOrderWithStartFirstOnTies) {
  // A key of six bytes 255 merges as an ordinary entry: the start's copy goes first on the tie,
  // and the target's "1" still follows, since the target is not sorted.
  const std::string ff(6, '\xff');
  const MergeCase cases[] = {
      {"date order", {"930615"}, {"930101", "931231"}, {"H", "T930101", "S930615", "T931231"}},
      {"ties go to the start side",
       {"931229", "931229"},
       {"931229"},
       {"H", "S931229", "S931229", "T931229"}},
      {"unsorted start input is not sorted",
       {"931231", "930101"},
       {"930615"},
       {"H", "T930615", "S931231", "S930101"}},
      {"no target", {"3", "1", "2"}, {}, {"H", "S3", "S1", "S2"}},
      {"an excluded start entry is told where it stands and takes no place in the order",
       {"!0", "2", "!1"},
       {"1"},
       {"X!0", "H", "T1", "S2", "X!1"}},
      {"no start", {}, {"2", "1"}, {"H", "T2", "T1"}},
      {"keys of bytes 255 are ordinary keys", {ff}, {ff, "1"}, {"H", "S" + ff, "T" + ff, "T1"}},
  };
  // X!0 comes before H because an excluded item is told as soon as the start source reaches it,
  // before both first entries are read.
  for (const MergeCase& c : cases) EXPECT_EQ(Written(c.start, c.target), c.expected) << c.name;
}

TEST(Merge, CommentsGoWhenTheirInputReachesThem) {
  const MergeCase cases[] = {
      {"leading comments of both inputs, then the header",
       {"*s", "2"},
       {"*t", "1"},
       {"S*s", "T*t", "H", "T1", "S2"}},
      {"a comment follows the entry before it in its own input",
       {"1", "*after 1", "3"},
       {"2", "*after 2", "4"},
       {"H", "S1", "S*after 1", "T2", "T*after 2", "S3", "T4"}},
      {"the target's trailing lines go after every start entry",
       {"5", "9"},
       {"1", "~"},
       {"H", "T1", "S5", "S9", "T~"}},
  };
  // The target's "~" item is read right after T1 goes, but it is held until the start side has
  // written S5 and S9.
  for (const MergeCase& c : cases) EXPECT_EQ(Written(c.start, c.target), c.expected) << c.name;
}

TEST(Merge, ReadsEachInputOnlyWhenItsEntryHasGone) {
  // After S1 goes, the next call reads 3 and in the same step gives T2, since 2 < 3, so rS3 is
  // logged just before T2.
  EXPECT_EQ(Steps({"1", "3"}, {"2"}),
            (std::vector<std::string>{"rS1", "rT2", "H", "S1", "rS3", "T2", "S3"}));
  // A comment read after an entry of the other input goes with that read's news.
  EXPECT_EQ(Steps({"1", "*c"}, {"2", "*d", "3"}),
            (std::vector<std::string>{"rS1", "rT2", "H", "S1", "S*c", "T2", "T*d", "rT3", "T3"}));
  // Without a target, FirstReadsDone comes as soon as the start's first entry is read, and that
  // read is reported with it.
  FakeStart start({"1"});
  Merge no_target(start, nullptr);
  EXPECT_EQ(no_target.Next(), Merge::Step::FirstReadsDone);
  EXPECT_TRUE(no_target.StartEntryRead());
  EXPECT_EQ(no_target.Next(), Merge::Step::StartEntry);
  EXPECT_EQ(no_target.Next(), Merge::Step::End);
}

}  // namespace

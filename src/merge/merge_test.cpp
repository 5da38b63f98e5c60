#include "merge/merge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An input of fixed keys that records what it emits into a shared log.
class FakeInput : public MergeInput {
 public:
  FakeInput(std::string side, std::vector<std::string> keys, std::vector<std::string>& log)
      : side_(std::move(side)), keys_(std::move(keys)), log_(log) {}
  void NextEntry() override {
    ++reads_;
    ++at_;
    if (!Exhausted()) key_.Assign(keys_[static_cast<std::size_t>(at_)]);
  }
  void EmitEntry() override { log_.push_back(side_ + std::string(key_.View())); }
  bool Exhausted() const override {
    return reads_ == 0 ? keys_.empty() : at_ >= static_cast<int>(keys_.size());
  }
  const MergeKey& Key() const override { return key_; }
  int reads_ = 0;

 private:
  std::string side_;
  std::vector<std::string> keys_;
  std::vector<std::string>& log_;
  int at_ = -1;
  MergeKey key_;  // updated in place, as the readers do
};

struct MergeCase {
  const char* name;
  std::vector<std::string> start, target, expected;
};

TEST(Merge, WritesBothInputsInKeyOrderWithStartFirstOnTies) {
  const std::string ff(6, '\xff');
  const MergeCase cases[] = {
      {"date order", {"930615"}, {"930101", "931231"}, {"T930101", "S930615", "T931231"}},
      {"ties go to the start side",
       {"931229", "931229"},
       {"931229"},
       {"S931229", "S931229", "T931229"}},
      {"unsorted start input is not sorted",
       {"931231", "930101"},
       {"930615"},
       {"T930615", "S931231", "S930101"}},
      {"no target", {"3", "1", "2"}, {}, {"S3", "S1", "S2"}},
      {"no start", {}, {"2", "1"}, {"T2", "T1"}},
      {"keys of bytes 255 are ordinary keys", {ff}, {ff, "1"}, {"S" + ff, "T" + ff, "T1"}},
  };
  for (const MergeCase& c : cases) {
    std::vector<std::string> log;
    FakeInput start("S", c.start, log);
    FakeInput target("T", c.target, log);
    Merge merge(start, target);
    merge.FirstReads();
    merge.MergeInputs();
    EXPECT_EQ(log, c.expected) << c.name;
    EXPECT_TRUE(start.Exhausted() && target.Exhausted()) << c.name;
  }
}

TEST(Merge, FirstReadsSkipsAnEmptyTarget) {
  std::vector<std::string> log;
  FakeInput start("S", {"1"}, log);
  FakeInput target("T", {}, log);
  Merge merge(start, target);
  merge.FirstReads();
  EXPECT_EQ(start.reads_, 1);
  EXPECT_EQ(target.reads_, 0);
}

}  // namespace

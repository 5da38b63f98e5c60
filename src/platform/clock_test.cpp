#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

// The date as the C library prints it, taken around the call so that a change of day in
// between can be told apart from a wrong answer.
struct PrintedDate {
  char text[16] = {};
  PrintedDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  }
};

TEST(SystemClockTest, TodayIsTheLocalDate) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const PrintedDate before;
    const Date today = SystemClock().Today();
    const PrintedDate after;
    if (std::string(before.text) != after.text) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", today.Month, today.Day, today.Year);
    EXPECT_STREQ(text, before.text);
    return;
  }
  ADD_FAILURE() << "the date kept changing";
}

}  // namespace

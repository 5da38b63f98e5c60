/*
 * Reads the time once per call and splits it into local calendar fields, turning tm's zero-based
 * month and years since 1900 into Date's 1..12 and four-digit year.
 */
#include "platform/clock.h"

#include <ctime>

Date SystemClock::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
}

DateTime SystemClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime{Date{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900}, local.tm_hour,
                  local.tm_min, local.tm_sec};
}

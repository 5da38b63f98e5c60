#pragma once

// The current date.
struct Date {
  int Month;  // 1..12
  int Day;    // 1..31
  int Year;   // four digits
};

// The current local time of day.
struct DateTime {
  Date Day;
  int Hour;    // 0..23
  int Minute;  // 0..59
  int Second;  // 0..60
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Today() = 0;
  virtual DateTime Now() = 0;
};

class SystemClock : public Clock {
 public:
  Date Today() override;
  DateTime Now() override;
};

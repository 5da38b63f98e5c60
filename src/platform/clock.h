#pragma once

// The current date.
struct Date {
  int Month;  // 1..12
  int Day;    // 1..31
  int Year;   // four digits
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Today() = 0;
};

class SystemClock : public Clock {
 public:
  Date Today() override;
};

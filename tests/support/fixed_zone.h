#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Sets TZ for the lifetime of the object, so that local dates do not depend on the machine;
// the zone before it is put back after.
class FixedZone {
 public:
  explicit FixedZone(const char* zone) {
    if (const char* before = std::getenv("TZ")) saved_ = before;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~FixedZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  FixedZone(const FixedZone&) = delete;
  FixedZone& operator=(const FixedZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

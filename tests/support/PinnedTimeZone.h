#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// Sets the time zone for as long as it lives, and then puts the old one back.
// Tests pin China's time, "CST-8": eight hours ahead of UTC all year, written
// as a rule rather than as a zone name, so it needs no time-zone data on the
// machine.
class PinnedTimeZone {
 public:
  explicit PinnedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~PinnedTimeZone() {
    if (old_.empty())
      ::unsetenv("TZ");
    else
      ::setenv("TZ", old_.c_str(), 1);
    ::tzset();
  }
  PinnedTimeZone(const PinnedTimeZone&) = delete;
  PinnedTimeZone& operator=(const PinnedTimeZone&) = delete;

 private:
  std::string old_;
};

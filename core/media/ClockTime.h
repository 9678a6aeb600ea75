#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quenlo {

// A date and a time of day as a clock on the wall shows them.
struct ClockTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// The clock time of a moment, given in seconds since 1970 (UTC), in the
// process's time zone; nothing for a moment beyond the years it can name.
std::optional<ClockTime> LocalClockTime(std::int64_t seconds);

// Reads "YYYY:MM:DD HH:MM:SS" as image metadata writes it (a "-" or "/"
// between the parts of the date and a "T" before the time are taken too, and
// anything after the seconds is passed over); nothing for a blank, partial or
// impossible time such as "0000:00:00 00:00:00".
std::optional<ClockTime> ParseClockTime(std::string_view text);

}  // namespace quenlo

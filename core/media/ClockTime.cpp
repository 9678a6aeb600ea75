/*
 * Turns seconds since 1970 into the local wall-clock time through localtime_r, and reads date text
 * at fixed character positions into the same ClockTime. Parsing refuses any field outside its
 * range and any date the Gregorian calendar lacks.
 */
#include "core/media/ClockTime.h"

#include <chrono>
#include <ctime>

namespace quenlo {

namespace {

// The number that two decimal digits at text[at] write, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
  const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  // Both digits are checked before either is used, so "1a" gives -1 and not a made-up number; the
  // caller keeps at + 1 inside text.
  return digit(at) && digit(at + 1) ? (text[at] - '0') * 10 + (text[at + 1] - '0') : -1;
}

}  // namespace

std::optional<ClockTime> LocalClockTime(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return std::nullopt;  // beyond any calendar year the system can name
  // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2.
  return ClockTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<ClockTime> ParseClockTime(std::string_view text) {
  // Nineteen characters cover every index read below, the highest being 18.
  if (text.size() < 19) return std::nullopt;
  const auto dateSeparator = [&](std::size_t i) { return text[i] == ':' || text[i] == '-' || text[i] == '/'; };
  // The second date separator must equal the first: "2024/03/05" passes, "2024-03:05" does not.
  if (!dateSeparator(4) || text[7] != text[4] || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  const int century = TwoDigits(text, 0), yearInCentury = TwoDigits(text, 2);
  const ClockTime t{century * 100 + yearInCentury, TwoDigits(text, 5),  TwoDigits(text, 8),
                    TwoDigits(text, 11),           TwoDigits(text, 14), TwoDigits(text, 17)};
  if (century < 0 || yearInCentury < 0 || t.Year < 1 || t.Hour < 0 || t.Hour > 23 || t.Minute < 0 || t.Minute > 59 ||
      t.Second < 0 || t.Second > 59)
    return std::nullopt;
  using namespace std::chrono;
  // Month and Day are checked for below 1 before the unsigned casts; ok() then refuses a month
  // above 12 and days such as 2023:02:29, while 2024:02:29 passes.
  if (t.Month < 1 || t.Day < 1 ||
      !year_month_day{year{t.Year}, month{static_cast<unsigned>(t.Month)}, day{static_cast<unsigned>(t.Day)}}.ok())
    return std::nullopt;
  return t;
}

}  // namespace quenlo

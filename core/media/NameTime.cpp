#include "core/media/NameTime.h"

#include <chrono>
#include <cstdint>

namespace quenlo {

namespace {

// Chat programs name their exports by the moment in milliseconds since 1970.
constexpr std::string_view kMillisecondPrefixes[] = {"mmexport", "wx_camera_"};
constexpr std::size_t kMillisecondDigits = 13;
// Years a photo of today's devices can have been taken in.
constexpr int kFirstYear = 1970, kLastYear = 2099;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a name from a position on, one field at a time.
class NameReader {
 public:
  NameReader(std::string_view name, std::size_t at) : name_(name), at_(at) {}

  // The number of count digits here, or -1.
  int Digits(std::size_t count) {
    int value = 0;
    for (std::size_t i = 0; i < count; ++i, ++at_) {
      if (at_ >= name_.size() || !IsDigit(name_[at_])) return -1;
      value = value * 10 + (name_[at_] - '0');
    }
    return value;
  }
  // The separator here, one of separators, or none ('\0').
  char Separator(std::string_view separators) {
    if (at_ < name_.size() && separators.find(name_[at_]) != std::string_view::npos) return name_[at_++];
    return '\0';
  }
  bool Takes(char separator) {
    if (separator == '\0') return true;
    if (at_ >= name_.size() || name_[at_] != separator) return false;
    ++at_;
    return true;
  }
  // Whether no digit follows: the number ends here.
  bool NumberEnds() const { return at_ >= name_.size() || !IsDigit(name_[at_]); }

 private:
  std::string_view name_;
  std::size_t at_;
};

bool IsValid(const ClockTime& t) {
  using namespace std::chrono;
  return t.Year >= kFirstYear && t.Year <= kLastYear && t.Month >= 1 && t.Day >= 1 && t.Hour >= 0 && t.Hour < 24 &&
         t.Minute >= 0 && t.Minute < 60 && t.Second >= 0 && t.Second < 60 &&
         year_month_day{year{t.Year}, month{static_cast<unsigned>(t.Month)}, day{static_cast<unsigned>(t.Day)}}.ok();
}

// A date and a time of day starting at at: year, month and day with one
// separator or none, a separator or none before the time, then hours,
// minutes and seconds with one separator or none; milliseconds may follow.
std::optional<ClockTime> DateTimeAt(std::string_view name, std::size_t at) {
  NameReader r(name, at);
  ClockTime t;
  t.Year = r.Digits(4);
  const char dateSeparator = r.Separator("-_.");
  t.Month = r.Digits(2);
  if (!r.Takes(dateSeparator)) return std::nullopt;
  t.Day = r.Digits(2);
  // A date written with separators is told from its time by one too.
  if (r.Separator("_- T.") == '\0' && dateSeparator != '\0') return std::nullopt;
  t.Hour = r.Digits(2);
  const char timeSeparator = r.Separator("-.:");
  t.Minute = r.Digits(2);
  if (!r.Takes(timeSeparator)) return std::nullopt;
  t.Second = r.Digits(2);
  if (!r.NumberEnds() && timeSeparator == '\0' && r.Digits(3) < 0) return std::nullopt;  // milliseconds
  if (!r.NumberEnds() || !IsValid(t)) return std::nullopt;
  return t;
}

std::optional<ClockTime> MillisecondsAt(std::string_view name, std::size_t at) {
  NameReader r(name, at);
  std::int64_t ms = 0;
  for (std::size_t i = 0; i < kMillisecondDigits; ++i) {
    const int digit = r.Digits(1);
    if (digit < 0) return std::nullopt;
    ms = ms * 10 + digit;
  }
  if (!r.NumberEnds()) return std::nullopt;
  const std::optional<ClockTime> t = LocalClockTime(ms / 1000);
  return t && IsValid(*t) ? t : std::nullopt;
}

}  // namespace

std::optional<ClockTime> TimeInName(std::string_view name) {
  for (const std::string_view prefix : kMillisecondPrefixes)
    if (name.starts_with(prefix)) return MillisecondsAt(name, prefix.size());
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (!IsDigit(name[at]) || (at > 0 && IsDigit(name[at - 1]))) continue;
    if (const std::optional<ClockTime> t = DateTimeAt(name, at)) return t;
  }
  return std::nullopt;
}

}  // namespace quenlo

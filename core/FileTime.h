#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RenameList.h"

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

enum class TimeSource {
  TakenElseModified,  // the photo's or video's own time, else the modification time
  Modified,           // the modification time
};

// Where the time of a file came from.
enum class TimeOrigin { Taken, Modified, Unreadable };

struct FileTime {
  TimeOrigin Origin = TimeOrigin::Unreadable;
  ClockTime Time;  // valid unless Unreadable
};

// The time of the file at path, in local time. Photos give the time their
// metadata says they were taken (DateTimeOriginal, else DateTimeDigitized),
// as it is written; videos the creation time of their movie header, which is
// UTC. A photo or video without such a time, any other file, and every file
// with TimeSource::Modified, give their modification time. Unreadable: the
// file is missing, no regular file, may not be read, or is a photo or video
// that its reader cannot make sense of. Nothing is ever written, waited for,
// or (where the system allows it) marked as accessed.
FileTime ReadFileTime(const std::string& path, TimeSource source);

// The kinds of listed files whose taken time this system cannot read, as
// their extensions in capitals in the order first met: the formats of the
// ISO media file family (HEIC, HEIF, AVIF, CR3) when the installed libexiv2
// was built without them. Empty when every listed file can be read.
std::vector<std::string> KindsWithoutReader(const RenameList& list, bool isoMediaReadable);

// Whether the installed libexiv2 reads the ISO media file family.
bool IsoMediaReadable();

}  // namespace quenlo

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/list/RenameList.h"
#include "core/media/FileTime.h"
#include "core/util/Progress.h"

namespace quenlo {

// The time written by a format: yyyy, yy, MM, M, dd, d, HH, H, mm and ss stand
// for the year (four digits, then its last two), the month, the day (two
// digits, or as few as the number needs), the hour of 24, the minute and the
// second; everything else is literal text. The longest of them is read first,
// so "yyyyy" is the year and a literal "y".
std::string FormatClockTime(std::string_view format, const ClockTime& time);

// Where the time goes in the planned name.
enum class TimePlacement { Replace, Before, After };

struct DateTimeNamingOutcome {
  // Entries named, by where their time came from.
  std::size_t ByTaken = 0, ByName = 0, ByModified = 0;
  std::size_t Kept = 0;        // entries without a time taken that keep their names, as chosen
  std::size_t Unreadable = 0;  // entries whose file gave no time
  std::size_t Unsound = 0;     // entries whose new name would be no file name, or too long
};

// Names every entry, in list order, by the time of its file (ReadFileTime of
// its old path with source and fallback; a folder's entry by ReadFolderTime):
// the formatted time replaces the planned name, or goes before or after it;
// the extension stays. With numberSameTimes, entries whose new
// paths would be equal get "_1", "_2", ... after their names in list order:
// the first keeps the bare time, and no number gives a path that another
// entry has or plans. Entries whose file gave no time, that keep their names
// as fallback says, or whose new name would be no sound file name, keep their
// planned names; every entry is counted once in the outcome.
// progress is told before each file is read.
DateTimeNamingOutcome ApplyDateTimeNames(RenameList& list, TimeSource source, TakenFallback fallback,
                                         std::string_view format, TimePlacement placement, bool numberSameTimes,
                                         const Progress& progress);

}  // namespace quenlo

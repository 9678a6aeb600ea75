#pragma once

#include <string>
#include <string_view>

#include "core/media/FileTime.h"
#include "core/rules/NameRule.h"

namespace quenlo {

// The time written by a format: yyyy, yy, MM, M, dd, d, HH, H, mm and ss stand
// for the year (four digits, then its last two), the month, the day (two
// digits, or as few as the number needs), the hour of 24, the minute and the
// second; everything else is literal text. The longest of them is read first,
// so "yyyyy" is the year and a literal "y".
std::string FormatClockTime(std::string_view format, const ClockTime& time);

// Where the time goes in the planned name.
enum class TimePlacement { Replace, Before, After };

// The choices of the 日期时间命名 rule.
struct DateTimeOptions {
  TimeSource Source = TimeSource::Taken;
  TakenFallback Fallback = TakenFallback::NameThenModified;  // for files without a time taken
  std::string Format = "yyyyMMdd_HHmmss";                    // FormatClockTime's
  TimePlacement Placement = TimePlacement::Replace;
  bool NumberSameTimes = true;
};

// The counts the rule tells, in this order: entries named by their time
// taken, by a time in their names, by their modification times, and those
// that keep their planned names (Fallback's choice, Unreadable and Kept all
// together).
enum DateTimeCount : std::size_t { ByTaken, ByName, ByModified, Unchanged };

// Names every entry, in list order, by the time of its file (ReadFileTime of
// its old path with Source and Fallback; a folder's entry by ReadFolderTime):
// the formatted time replaces the planned name, or goes before or after it;
// the extension stays. With NumberSameTimes, entries whose new paths would be
// equal get "_1", "_2", ... after their names in list order: the first keeps
// the bare time, and no number gives a path that another entry has or plans.
// Entries whose file gave no time are counted as Unreadable, those whose new
// name would be no sound file name as Kept; all of these, and those that keep
// their names as Fallback says, keep their planned names. Each file is
// read in its own step of the work.
EntryRule DateTimeRule(const DateTimeOptions& options);
RuleOutcome ApplyDateTimeNames(RenameList& list, const DateTimeOptions& options, const Progress& progress = {},
                               const StopRequest& stop = {});

}  // namespace quenlo

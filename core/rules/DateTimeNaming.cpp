/*
 * Names entries by a time read from each file. The namer reads the time, formats it with
 * FormatClockTime, places it in the planned name and tallies where the time came from. When asked,
 * a finish step then numbers entries whose new paths coincide. That step works over the whole plan
 * after every namer has run, and treats the start paths of unchanged entries as taken.
 */
#include "core/rules/DateTimeNaming.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/list/PlannedName.h"

namespace quenlo {

namespace {

// Joins the entry's location, name and extension as given, with nothing added between them. Both
// sets below use this string as their key.
std::string PathWith(const RenameEntry& entry, std::string_view name, std::string_view ext) {
  std::string path = entry.Location.str();
  path += name;
  path += ext;
  return path;
}

// Gives "_1", "_2", ... to the entries whose new paths an entry higher up got
// already, skipping every path that an entry has or plans.
void NumberSamePaths(const RenameList& list, const StartNames& start, RulePlan& plan, RuleOutcome& outcome) {
  std::unordered_set<std::string> taken;                 // paths given out, or kept by their entries
  std::unordered_map<std::string, unsigned> nextNumber;  // by the bare new path
  const std::size_t count = plan.Count();
  // First pass: unchanged entries' start paths are taken outright. Each changing entry's bare
  // planned path gets one counter starting at 1, shared by every entry planning that path.
  for (std::size_t pos = 0; pos < count; ++pos) {
    const RenameEntry& entry = list.EntryAt(pos);
    if (plan.Changes(pos))
      nextNumber.try_emplace(PathWith(entry, plan.At(pos).Name, plan.At(pos).Ext), 1);
    else
      taken.insert(PathWith(entry, start.Name(pos), start.Ext(pos)));
  }
  for (std::size_t pos = 0; pos < count; ++pos) {
    if (!plan.Changes(pos)) continue;
    const RenameEntry& entry = list.EntryAt(pos);
    NameAndExt& planned = plan.At(pos);
    const std::string bare = PathWith(entry, planned.Name, planned.Ext);
    // The first entry to claim a bare path keeps it without a number; a later entry planning the
    // same path falls through to numbering.
    if (taken.insert(bare).second) continue;
    unsigned& next = nextNumber.at(bare);
    std::string name, path;
    // For two entries planning "x.jpg", the second gets "x_1.jpg", or "x_2.jpg" if "x_1.jpg" is
    // taken or is itself some entry's bare plan. The counter persists, so a third entry starts
    // past the second's number.
    do {
      name = planned.Name + "_" + std::to_string(next++);
      path = PathWith(entry, name, planned.Ext);
    } while (taken.contains(path) || nextNumber.contains(path));
    // The entry leaves the plan and is counted both as Kept and as Unchanged. Its start path is
    // marked taken, since the entry stays there.
    if (!IsSoundRuleResult(name, planned.Ext)) {  // the number made it too long
      plan.Drop(pos);
      ++outcome.Kept;
      ++outcome.Counts[Unchanged].Count;
      taken.insert(PathWith(entry, start.Name(pos), start.Ext(pos)));
      continue;
    }
    taken.insert(std::move(path));
    planned.Name = std::move(name);
  }
}

}  // namespace

std::string FormatClockTime(std::string_view format, const ClockTime& time) {
  struct Field {
    std::string_view code;
    int value;
    std::size_t digits;  // at least
  };
  // Each code before the shorter ones it starts with.
  const Field fields[] = {{"yyyy", time.Year, 4}, {"yy", time.Year % 100, 2}, {"MM", time.Month, 2},
                          {"M", time.Month, 1},   {"dd", time.Day, 2},        {"d", time.Day, 1},
                          {"HH", time.Hour, 2},   {"H", time.Hour, 1},        {"mm", time.Minute, 2},
                          {"ss", time.Second, 2}};
  std::string text;
  while (!format.empty()) {
    // Takes the first code the remaining format starts with, so "MM" wins over "M" because it is
    // listed first. Only "mm" exists for minutes, so a lone "m" is literal.
    const Field* field =
        std::find_if(std::begin(fields), std::end(fields), [&](const Field& f) { return format.starts_with(f.code); });
    if (field == std::end(fields)) {
      // A byte of a multi-byte character is never one of the codes' letters.
      text += format.front();
      format.remove_prefix(1);
      continue;
    }
    const std::string digits = std::to_string(field->value);
    // Pads with zeros up to digits: month 3 gives "03" with "MM" and "3" with "M". A year ending
    // in 07 gives "07" with "yy".
    text.append(field->digits - std::min(field->digits, digits.size()), '0');
    text += digits;
    format.remove_prefix(field->code.size());
  }
  return text;
}

EntryRule DateTimeRule(const DateTimeOptions& options) {
  EntryRule rule;
  rule.StepSize = 1;
  rule.Lengthy = true;
  // The four labels are in DateTimeCount order, so ByTaken through Unchanged index them directly.
  rule.Counts = {{"%1 个按拍摄时间"}, {"%1 个按文件名中的时间"}, {"%1 个按修改时间"}, {"%1 个未改名"}};
  rule.MakeNamer = Namers([options] {
    return [options](const RenameEntry& entry, std::size_t, std::string_view name, std::string_view ext,
                     NameAndExt& out, RuleOutcome& tally) {
      // The time is read from the entry's old full path, not from the planned name.
      const std::string path = entry.OldFullPath();
      const FileTime time = entry.IsFolder ? ReadFolderTime(path, options.Source, options.Fallback)
                                           : ReadFileTime(path, options.Source, options.Fallback);
      // Both origins leave the name unchanged; only Unreadable is also tallied on its own.
      if (time.Origin == TimeOrigin::Unreadable || time.Origin == TimeOrigin::Kept) {
        ++tally.Counts[Unchanged].Count;
        if (time.Origin == TimeOrigin::Unreadable) ++tally.Unreadable;
        return Renamed::No;
      }
      const std::string text = FormatClockTime(options.Format, time.Time);
      switch (options.Placement) {
        // Replace discards the incoming planned name. Before and After join the text to it, so
        // name "a" with format "HH" placed After gives "a" followed by the two-digit hour.
        case TimePlacement::Replace: out.Name = text; break;
        case TimePlacement::Before: out.Name.assign(text).append(name); break;
        case TimePlacement::After: out.Name.assign(name).append(text); break;
      }
      // Checked here as the shared loop would, so that only the names given
      // are counted by where their times came from.
      if (!IsSoundRuleResult(out.Name, ext)) {
        ++tally.Kept;
        ++tally.Counts[Unchanged].Count;
        return Renamed::No;
      }
      // Taken and Name select their own counts; any other readable origin counts as ByModified.
      ++tally.Counts[time.Origin == TimeOrigin::Taken  ? ByTaken
                     : time.Origin == TimeOrigin::Name ? ByName
                                                       : ByModified]
            .Count;
      return Renamed::Name;
    };
  });
  // Numbering runs only as the Finish step, because finding equal paths needs every entry's
  // planned path.
  if (options.NumberSameTimes) rule.Finish = NumberSamePaths;
  return rule;
}

RuleOutcome ApplyDateTimeNames(RenameList& list, const DateTimeOptions& options, const Progress& progress,
                               const StopRequest& stop) {
  return ApplyRule(list, DateTimeRule(options), progress, stop);
}

}  // namespace quenlo

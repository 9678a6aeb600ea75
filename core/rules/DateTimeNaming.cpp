#include "core/rules/DateTimeNaming.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/list/PlannedName.h"

namespace quenlo {

namespace {

// The names that entries are to get, by position; nothing where an entry
// keeps its planned name.
using NewNames = std::vector<std::optional<std::string>>;

std::string PathWith(const RenameEntry& entry, std::string_view name) {
  std::string path = entry.Location.str();
  path += name;
  path += entry.NewExt;
  return path;
}

// Gives "_1", "_2", ... to the entries whose new paths an entry higher up got
// already, skipping every path that an entry has or plans.
void NumberSamePaths(const RenameList& list, NewNames& names, DateTimeNamingOutcome& outcome) {
  std::unordered_set<std::string> taken;                 // paths given out, or kept by their entries
  std::unordered_map<std::string, unsigned> nextNumber;  // by the bare new path
  for (std::size_t pos = 0; pos < names.size(); ++pos) {
    const RenameEntry& entry = list.EntryAt(pos);
    if (names[pos])
      nextNumber.try_emplace(PathWith(entry, *names[pos]), 1);
    else
      taken.insert(PathWith(entry, entry.NewName));
  }
  for (std::size_t pos = 0; pos < names.size(); ++pos) {
    if (!names[pos]) continue;
    const RenameEntry& entry = list.EntryAt(pos);
    const std::string bare = PathWith(entry, *names[pos]);
    if (taken.insert(bare).second) continue;
    unsigned& next = nextNumber.at(bare);
    std::string name, path;
    do {
      name = *names[pos] + "_" + std::to_string(next++);
      path = PathWith(entry, name);
    } while (taken.contains(path) || nextNumber.contains(path));
    if (!IsSoundRuleResult(name, entry.NewExt)) {  // the number made it too long
      names[pos].reset();
      ++outcome.Unsound;
      taken.insert(PathWith(entry, entry.NewName));
      continue;
    }
    taken.insert(std::move(path));
    names[pos] = std::move(name);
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
    const Field* field =
        std::find_if(std::begin(fields), std::end(fields), [&](const Field& f) { return format.starts_with(f.code); });
    if (field == std::end(fields)) {
      // A byte of a multi-byte character is never one of the codes' letters.
      text += format.front();
      format.remove_prefix(1);
      continue;
    }
    const std::string digits = std::to_string(field->value);
    text.append(field->digits - std::min(field->digits, digits.size()), '0');
    text += digits;
    format.remove_prefix(field->code.size());
  }
  return text;
}

DateTimeNamingOutcome ApplyDateTimeNames(RenameList& list, TimeSource source, TakenFallback fallback,
                                         std::string_view format, TimePlacement placement, bool numberSameTimes,
                                         const Progress& progress) {
  DateTimeNamingOutcome outcome;
  const std::size_t count = list.Count();
  NewNames names(count);
  std::vector<TimeOrigin> origins(count, TimeOrigin::Unreadable);
  for (std::size_t pos = 0; pos < count; ++pos) {
    if (progress) progress(pos, count);
    const RenameEntry& entry = list.EntryAt(pos);
    const std::string path = entry.OldFullPath();
    const FileTime time =
        entry.IsFolder ? ReadFolderTime(path, source, fallback) : ReadFileTime(path, source, fallback);
    if (time.Origin == TimeOrigin::Unreadable || time.Origin == TimeOrigin::Kept) {
      ++(time.Origin == TimeOrigin::Kept ? outcome.Kept : outcome.Unreadable);
      continue;
    }
    const std::string text = FormatClockTime(format, time.Time);
    std::string name = placement == TimePlacement::Replace  ? text
                       : placement == TimePlacement::Before ? text + entry.NewName
                                                            : entry.NewName + text;
    if (!IsSoundRuleResult(name, entry.NewExt)) {
      ++outcome.Unsound;
      continue;
    }
    names[pos] = std::move(name);
    origins[pos] = time.Origin;
  }
  if (numberSameTimes) NumberSamePaths(list, names, outcome);
  for (std::size_t pos = 0; pos < count; ++pos) {
    if (!names[pos]) continue;
    list.EntryAt(pos).NewName = std::move(*names[pos]);
    ++(origins[pos] == TimeOrigin::Taken  ? outcome.ByTaken
       : origins[pos] == TimeOrigin::Name ? outcome.ByName
                                          : outcome.ByModified);
  }
  return outcome;
}

}  // namespace quenlo

#include "core/rules/NameListImport.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/fs/LineReader.h"
#include "core/list/PlannedName.h"
#include "core/text/DelimitedText.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

constexpr std::string_view kLocationColumn = "位置";
constexpr std::string_view kOldNameColumn = "原文件名";
constexpr std::string_view kNewNameColumn = "新文件名";
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

bool IsBlank(const std::vector<std::string>& fields) {
  return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return Trim(f).empty(); });
}

bool HoldsControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The records of the text, with the blank ones at its end dropped.
struct Record {
  std::size_t line;
  bool broken;
  std::vector<std::string> fields;
};

std::vector<Record> ReadRecords(std::string_view text, char separator) {
  std::vector<Record> records;
  DelimitedReader reader(text, separator);
  while (reader.Next()) records.push_back({reader.Line(), reader.Broken(), reader.Fields()});
  while (!records.empty() && !records.back().broken && IsBlank(records.back().fields)) records.pop_back();
  return records;
}

// The entries by the old name with its extension, for finding the entry a
// row names: first_ has the top entry of each name, next_ the one below it
// that has the same name.
class OldNameIndex {
 public:
  explicit OldNameIndex(const RenameList& list) : list_(list), next_(list.Count(), kNoEntry) {
    std::size_t bytes = 0;
    for (std::size_t pos = 0; pos < list.Count(); ++pos)
      bytes += list.EntryAt(pos).OldName.size() + list.EntryAt(pos).OldExt.size();
    names_.reserve(bytes);  // the keys point into it, so it never moves
    first_.reserve(list.Count());
    std::vector<std::uint32_t> last(list.Count(), kNoEntry);
    for (std::size_t pos = list.Count(); pos-- > 0;) {
      const RenameEntry& e = list.EntryAt(pos);
      const std::size_t start = names_.size();
      names_.append(e.OldName).append(e.OldExt);
      const auto [at, added] =
          first_.try_emplace(std::string_view(names_).substr(start), static_cast<std::uint32_t>(pos));
      if (!added) {
        next_[pos] = at->second;
        at->second = static_cast<std::uint32_t>(pos);
      }
    }
  }

  // The entry a row names by its name alone (ambiguous when several have it)
  // or by its full path.
  std::uint32_t Find(std::string_view oldName, bool& ambiguous) const {
    ambiguous = false;
    const std::size_t slash = oldName.rfind(kPathSeparator);
    const std::string_view name = slash == std::string_view::npos ? oldName : oldName.substr(slash + 1);
    const auto at = first_.find(name);
    if (at == first_.end()) return kNoEntry;
    if (slash == std::string_view::npos) {
      ambiguous = next_[at->second] != kNoEntry;
      return ambiguous ? kNoEntry : at->second;
    }
    const std::string_view folder = oldName.substr(0, slash + 1);
    for (std::uint32_t pos = at->second; pos != kNoEntry; pos = next_[pos])
      if (list_.EntryAt(pos).Location.view() == folder) return pos;
    return kNoEntry;
  }

 private:
  const RenameList& list_;
  std::string names_;
  std::unordered_map<std::string_view, std::uint32_t> first_;
  std::vector<std::uint32_t> next_;
};

// The planned name and extension a line gives an entry.
NameAssignment Planned(const RenameEntry& entry, std::string_view line, bool keepExtension) {
  NameAssignment planned;
  if (entry.IsFolder) {
    planned.name = line;
  } else if (keepExtension) {
    // A line that already ends with the planned extension, as the list's own
    // export writes it, is not given the extension twice.
    const std::string& ext = entry.NewExt;
    planned.name = line.size() > ext.size() && !ext.empty() && line.ends_with(ext)
                       ? line.substr(0, line.size() - ext.size())
                       : line;
    planned.ext = ext;
  } else {
    SplitPath parts = SplitFilePath(line);
    planned.name = std::move(parts.Name);
    planned.ext = std::move(parts.Ext);
  }
  return planned;
}

std::optional<NameListFault> NewNameFault(std::string_view line, const NameAssignment& planned) {
  if (line.empty()) return NameListFault::EmptyName;
  switch (PlannedNameFault(planned.name, planned.ext)) {
    case NameFault::HoldsSeparator: return NameListFault::HoldsSeparator;
    case NameFault::NotAName: return NameListFault::NotAName;
    case NameFault::None: break;
  }
  if (HoldsControl(planned.name) || HoldsControl(planned.ext)) return NameListFault::ControlCharacter;
  if (planned.name.size() + planned.ext.size() > kMaxNameBytes) return NameListFault::TooLong;
  return std::nullopt;
}

class ReadingBuilder {
 public:
  ReadingBuilder(const RenameList& list, NameListReading& reading, bool keepExtension)
      : list_(list), reading_(reading), keepExtension_(keepExtension) {}

  void Refuse(std::size_t line, NameListFault fault, std::size_t otherLine = 0) {
    if (reading_.problems.size() < kShownProblems) reading_.problems.push_back({line, fault, otherLine});
    ++reading_.problemCount;
  }

  // Plans the new name of the entry at pos from a line; refuses a bad one.
  void Plan(std::size_t line, std::uint32_t pos, std::string_view newName) {
    const RenameEntry& entry = list_.EntryAt(pos);
    // The planned name as it is changes nothing, however it would split.
    if (newName.size() == entry.NewName.size() + entry.NewExt.size() && newName.starts_with(entry.NewName) &&
        newName.ends_with(entry.NewExt))
      return;
    NameAssignment planned = Planned(entry, newName, keepExtension_);
    if (const auto fault = NewNameFault(newName, planned)) return Refuse(line, *fault);
    if (reading_.problemCount > 0) return;  // refused anyway: the names need no room
    planned.pos = pos;
    reading_.assignments.push_back(std::move(planned));
  }

 private:
  const RenameList& list_;
  NameListReading& reading_;
  bool keepExtension_;
};

void ReadInOrder(const RenameList& list, std::string_view text, NameListReading& reading, ReadingBuilder& builder) {
  const std::vector<Record> records = ReadRecords(text, '\0');
  reading.lines = records.size();
  reading.countMismatch = records.size() != list.Count();
  if (reading.countMismatch) return;
  reading.assignments.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    if (r.broken)
      builder.Refuse(r.line, NameListFault::BrokenQuotes);
    else
      builder.Plan(r.line, static_cast<std::uint32_t>(i), r.fields[0]);
  }
}

void ReadByOldName(const RenameList& list, std::string_view text, NameListReading& reading, ReadingBuilder& builder) {
  std::vector<Record> records = ReadRecords(text, reading.separator);
  // The columns, by the names of the first row when it has them.
  std::size_t oldColumn = 0, newColumn = 1, locationColumn = SIZE_MAX;
  std::size_t first = 0;
  if (!records.empty() && !records[0].broken) {
    const std::vector<std::string>& names = records[0].fields;
    const auto column = [&](std::string_view name) {
      return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    if (column(kOldNameColumn) < names.size() && column(kNewNameColumn) < names.size()) {
      oldColumn = column(kOldNameColumn);
      newColumn = column(kNewNameColumn);
      locationColumn = column(kLocationColumn) < names.size() ? column(kLocationColumn) : SIZE_MAX;
      reading.header = true;
      first = 1;
    }
  }
  reading.lines = records.size() - first;
  const OldNameIndex index(list);
  std::vector<std::size_t> namedBy(list.Count(), 0);  // the line that named each entry
  std::string path;
  for (std::size_t i = first; i < records.size(); ++i) {
    const Record& r = records[i];
    if (r.broken) {
      builder.Refuse(r.line, NameListFault::BrokenQuotes);
      continue;
    }
    if (r.fields.size() <= std::max(oldColumn, newColumn) ||
        (locationColumn != SIZE_MAX && r.fields.size() <= locationColumn)) {
      builder.Refuse(r.line, NameListFault::MissingNewName);
      continue;
    }
    std::string_view oldName = r.fields[oldColumn];
    if (locationColumn != SIZE_MAX) {
      path = WithTrailingSeparator(r.fields[locationColumn]);
      path += oldName;
      oldName = path;
    }
    bool ambiguous = false;
    const std::uint32_t pos = index.Find(oldName, ambiguous);
    if (pos == kNoEntry) {
      builder.Refuse(r.line, ambiguous ? NameListFault::Ambiguous : NameListFault::NotListed);
    } else if (namedBy[pos] != 0) {
      builder.Refuse(r.line, NameListFault::ListedTwice, namedBy[pos]);
    } else {
      namedBy[pos] = r.line;
      builder.Plan(r.line, pos, r.fields[newColumn]);
    }
  }
}

std::string FaultText(const NameListProblem& problem) {
  switch (problem.fault) {
    case NameListFault::BrokenQuotes: return "引号不成对";
    case NameListFault::EmptyName: return "新文件名为空";
    case NameListFault::HoldsSeparator: return "新文件名含有“/”";
    case NameListFault::NotAName: return "新文件名不是有效的文件名";
    case NameListFault::ControlCharacter: return "新文件名含有制表符、换行等控制字符";
    case NameListFault::TooLong: return "新文件名超过 " + std::to_string(kMaxNameBytes) + " 字节";
    case NameListFault::MissingNewName: return "缺少新文件名";
    case NameListFault::NotListed: return "原文件名不在列表中";
    case NameListFault::ListedTwice: return "原文件名与第 " + std::to_string(problem.otherLine) + " 行重复";
    case NameListFault::Ambiguous: return "列表中有多个文件叫这个名字，请写出完整路径";
  }
  return {};
}

}  // namespace

char DetectSeparator(std::string_view text) { return text.find('\t') != std::string_view::npos ? '\t' : ','; }

char SeparatorOfFile(std::string_view path) {
  std::string ext(SplitFilePath(path).Ext);
  std::transform(ext.begin(), ext.end(), ext.begin(), AsciiLower);
  if (ext == ".csv") return ',';
  if (ext == ".tsv" || ext == ".tab") return '\t';
  return '\0';
}

NameListReading ReadNameList(const RenameList& list, std::string_view text, const NameListOptions& options) {
  NameListReading reading;
  reading.entries = list.Count();
  ReadingBuilder builder(list, reading, options.keepExtension);
  if (options.order == NameListOrder::InOrder) {
    ReadInOrder(list, text, reading, builder);
  } else {
    reading.separator = options.separator != '\0' ? options.separator : DetectSeparator(text);
    ReadByOldName(list, text, reading, builder);
  }
  if (!reading.Accepted()) reading.assignments.clear();
  return reading;
}

void ApplyNameList(RenameList& list, const NameListReading& reading) {
  if (!reading.Accepted()) return;
  for (const NameAssignment& a : reading.assignments) {
    RenameEntry& entry = list.EntryAt(a.pos);
    entry.NewName = a.name;
    entry.NewExt = a.ext;
  }
}

std::string NameListRefusal(const NameListReading& reading) {
  std::string text;
  if (reading.countMismatch)
    text += "列表有 " + std::to_string(reading.lines) + " 行，文件有 " + std::to_string(reading.entries) + " 个。";
  for (const NameListProblem& problem : reading.problems) {
    if (!text.empty()) text += '\n';
    text += "第 " + std::to_string(problem.line) + " 行：" + FaultText(problem);
  }
  if (reading.problemCount > reading.problems.size())
    text += "\n……共有 " + std::to_string(reading.problemCount) + " 行有问题。";
  return text;
}

int ReadNameListFile(const std::string& path, DecodedText& text, TextFault& fault) {
  std::string bytes;
  fault = TextFault::None;
  if (const int error = fs::ReadWholeFile(path, kMaxNameListBytes, bytes)) return error;
  std::optional<DecodedText> decoded = DecodeText(bytes, fault);
  if (decoded) text = std::move(*decoded);
  return 0;
}

}  // namespace quenlo

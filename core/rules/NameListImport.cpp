#include "core/rules/NameListImport.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>
#include <utility>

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

// Calls onRecord(line, broken, fields) for every record of the text but the
// blank ones at its end, in order; returns how many it called it for.
template <class OnRecord>
std::size_t ForEachRecord(std::string_view text, char separator, OnRecord onRecord) {
  DelimitedReader reader(text, separator);
  // Blank records are held back until a record after them shows they are not
  // at the end.
  std::vector<std::pair<std::size_t, std::vector<std::string>>> blanks;
  std::size_t count = 0;
  while (reader.Next()) {
    if (!reader.Broken() && IsBlank(reader.Fields())) {
      blanks.emplace_back(reader.Line(), reader.Fields());
      continue;
    }
    for (const auto& [line, fields] : blanks) onRecord(line, false, fields);
    count += blanks.size() + 1;
    blanks.clear();
    onRecord(reader.Line(), reader.Broken(), reader.Fields());
  }
  return count;
}

// A table from a 64-bit hash of a text to an entry, open addressing: a slot
// holds the hash's upper half and the entry's position plus one, 0 when empty.
class EntryTable {
 public:
  explicit EntryTable(std::size_t entries) : slots_(std::bit_ceil(std::max<std::size_t>(16, entries * 2)), 0) {}

  // The entry under hash for which same(pos) holds, or kNoEntry.
  template <class Same>
  std::uint32_t Find(std::uint64_t hash, Same same) const {
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      if (slots_[i] == 0) return kNoEntry;
      const auto pos = static_cast<std::uint32_t>(slots_[i] - 1);
      if ((slots_[i] >> 32) == (hash >> 32) && same(pos)) return pos;
    }
  }

  void Add(std::uint64_t hash, std::uint32_t pos) {
    std::size_t i = hash & Mask();
    while (slots_[i] != 0) i = (i + 1) & Mask();
    slots_[i] = (hash >> 32 << 32) | (std::uint64_t{pos} + 1);
  }

 private:
  std::size_t Mask() const { return slots_.size() - 1; }

  std::vector<std::uint64_t> slots_;
};

std::uint64_t TextHash(std::string_view text) { return std::hash<std::string_view>()(text); }

// Finds the entry a row names, by its full path (the list's own index) or by
// its name with its extension alone (a table built when first needed).
class OldNameIndex {
 public:
  explicit OldNameIndex(const RenameList& list) : list_(list) {}

  // kNoEntry when no entry has that old name, or when several have it
  // (ambiguous is then true).
  std::uint32_t Find(std::string_view oldName, bool& ambiguous) {
    ambiguous = false;
    if (oldName.find(kPathSeparator) != std::string_view::npos) {
      const std::size_t pos = list_.PositionOf(oldName);
      return pos == RenameList::kNotListed ? kNoEntry : static_cast<std::uint32_t>(pos);
    }
    if (!names_) BuildNames();
    const std::uint32_t pos = names_->Find(TextHash(oldName), [&](std::uint32_t at) { return IsNameOf(at, oldName); });
    ambiguous = pos != kNoEntry && shared_[pos];
    return ambiguous ? kNoEntry : pos;
  }

 private:
  bool IsNameOf(std::uint32_t pos, std::string_view name) const {
    const RenameEntry& e = list_.EntryAt(pos);
    return name.size() == e.OldName.size() + e.OldExt.size() && name.starts_with(e.OldName) && name.ends_with(e.OldExt);
  }

  // A name that several entries have is kept once, marked as shared.
  void BuildNames() {
    names_.emplace(list_.Count());
    shared_.assign(list_.Count(), false);
    for (std::size_t pos = 0; pos < list_.Count(); ++pos) {
      const RenameEntry& e = list_.EntryAt(pos);
      key_.assign(e.OldName).append(e.OldExt);
      const std::uint64_t hash = TextHash(key_);
      const std::uint32_t first = names_->Find(hash, [&](std::uint32_t at) { return IsNameOf(at, key_); });
      if (first == kNoEntry)
        names_->Add(hash, static_cast<std::uint32_t>(pos));
      else
        shared_[first] = true;
    }
  }

  const RenameList& list_;
  std::optional<EntryTable> names_;
  std::vector<bool> shared_;  // by the position that a name's table slot names
  std::string key_;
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
  // The lines are counted first: a list of another length is refused whole.
  reading.lines = ForEachRecord(text, '\0', [](std::size_t, bool, const std::vector<std::string>&) {});
  reading.countMismatch = reading.lines != list.Count();
  if (reading.countMismatch) return;
  reading.assignments.reserve(reading.lines);
  std::uint32_t pos = 0;
  ForEachRecord(text, '\0', [&](std::size_t line, bool broken, const std::vector<std::string>& fields) {
    if (broken)
      builder.Refuse(line, NameListFault::BrokenQuotes);
    else
      builder.Plan(line, pos, fields[0]);
    ++pos;
  });
}

void ReadByOldName(const RenameList& list, std::string_view text, NameListReading& reading, ReadingBuilder& builder) {
  // The columns, by the names of the first row when it has them.
  std::size_t oldColumn = 0, newColumn = 1, locationColumn = SIZE_MAX;
  OldNameIndex index(list);
  std::vector<std::size_t> namedBy(list.Count(), 0);  // the line that named each entry
  std::string path;
  bool first = true;
  const std::size_t records = ForEachRecord(
      text, reading.separator, [&](std::size_t line, bool broken, const std::vector<std::string>& fields) {
        if (std::exchange(first, false) && !broken) {
          const auto column = [&](std::string_view name) {
            return static_cast<std::size_t>(std::find(fields.begin(), fields.end(), name) - fields.begin());
          };
          if (column(kOldNameColumn) < fields.size() && column(kNewNameColumn) < fields.size()) {
            oldColumn = column(kOldNameColumn);
            newColumn = column(kNewNameColumn);
            locationColumn = column(kLocationColumn) < fields.size() ? column(kLocationColumn) : SIZE_MAX;
            reading.header = true;
            return;
          }
        }
        if (broken) return builder.Refuse(line, NameListFault::BrokenQuotes);
        if (fields.size() <= std::max(oldColumn, newColumn) ||
            (locationColumn != SIZE_MAX && fields.size() <= locationColumn))
          return builder.Refuse(line, NameListFault::MissingNewName);
        std::string_view oldName = fields[oldColumn];
        if (locationColumn != SIZE_MAX) {
          path = WithTrailingSeparator(fields[locationColumn]);
          path += oldName;
          oldName = path;
        }
        bool ambiguous = false;
        const std::uint32_t pos = index.Find(oldName, ambiguous);
        if (pos == kNoEntry)
          return builder.Refuse(line, ambiguous ? NameListFault::Ambiguous : NameListFault::NotListed);
        if (namedBy[pos] != 0) return builder.Refuse(line, NameListFault::ListedTwice, namedBy[pos]);
        namedBy[pos] = line;
        builder.Plan(line, pos, fields[newColumn]);
      });
  reading.lines = records - (reading.header ? 1 : 0);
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

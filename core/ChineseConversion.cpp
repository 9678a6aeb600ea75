/*
 * Converts planned names between simplified and traditional Chinese, to pinyin, or from full-width
 * to half-width forms. ChineseData creates each script converter and the pinyin dictionary on
 * first request and keeps them for later calls. ApplyChineseConversion picks one conversion
 * function from the choice, then runs it over the list in parallel chunks. It skips names that
 * MayConvert rejects. A result replaces NewName only when IsSoundRuleResult accepts it together
 * with the entry's extension. The return value counts the entries whose converted name was
 * refused.
 */
#include "ChineseConversion.h"

#include <atomic>
#include <functional>

#include "ChineseScript.h"
#include "ParallelWork.h"
#include "PlannedName.h"
#include "Utf8.h"

namespace quenlo {

namespace {

// The library's standard configurations, by direction and variant.
const char* ScriptConfig(ChineseConversion direction, ChineseVariant variant) {
  const bool toSimplified = direction == ChineseConversion::ToSimplified;
  switch (variant) {
    // Each variant maps to a configuration file name; Common falls out of the switch to the plain
    // t2s/s2t pair.
    case ChineseVariant::Taiwan: return toSimplified ? "tw2sp.json" : "s2twp.json";
    case ChineseVariant::HongKong: return toSimplified ? "hk2s.json" : "s2hk.json";
    case ChineseVariant::Common: break;
  }
  return toSimplified ? "t2s.json" : "s2t.json";
}

// The ASCII character a character turns into, or 0.
char HalfWidthOf(char32_t c, bool punctuation) {
  // Full-width U+FF01..U+FF5E lies at a fixed offset from ASCII 0x21..0x7E, so '！' (U+FF01)
  // becomes '!'. The full-width solidus is left alone because '/' would be a path separator in a
  // name.
  if (c >= U'！' && c <= U'～' && c != U'／') return static_cast<char>(c - (U'！' - U'!'));
  // The ideographic space becomes a plain space whether or not punctuation is asked for.
  if (c == U'\u3000') return ' ';
  if (!punctuation) return 0;
  switch (c) {
    case U'。': return '.';
    case U'、': return ',';
    case U'「': case U'『': case U'【': case U'〖': return '[';
    case U'」': case U'』': case U'】': case U'〗': return ']';
    case U'《': case U'〈': return '<';
    case U'》': case U'〉': return '>';
    case U'“': case U'”': return '"';
    case U'‘': case U'’': return '\'';
    default: return 0;
  }
}

// Only a name with a character outside ASCII can change, and only valid
// UTF-8 without a NUL is handed to a conversion.
bool MayConvert(std::string_view name) {
  bool wide = false;
  for (const char c : name) {
    if (c == '\0') return false;
    wide = wide || static_cast<unsigned char>(c) >= 0x80;
  }
  // A pure-ASCII name returns false before the UTF-8 scan.
  return wide && IsValidUtf8(name);
}

}  // namespace

ChineseData::ChineseData(ChineseDataFolders folders) : folders_(std::move(folders)) {}
ChineseData::~ChineseData() = default;
ChineseData::ChineseData(ChineseData&&) noexcept = default;
ChineseData& ChineseData::operator=(ChineseData&&) noexcept = default;

const ScriptConverter& ChineseData::Script(ChineseConversion direction, ChineseVariant variant) {
  // Two slots per variant: variant v uses slot 2v for ToSimplified and 2v+1 for the other
  // direction.
  std::unique_ptr<ScriptConverter>& script =
      scripts_[static_cast<std::size_t>(variant) * 2 + (direction == ChineseConversion::ToSimplified ? 0 : 1)];
  // Built once from the script folder plus the configuration name, then reused by every later call
  // for the same pair.
  if (!script) script = std::make_unique<ScriptConverter>(folders_.script + ScriptConfig(direction, variant));
  return *script;
}

const PinyinDictionary& ChineseData::Pinyin() {
  if (!pinyin_)
    pinyin_ = std::make_unique<PinyinDictionary>(folders_.pinyin + "luna_pinyin.table.txt",
                                                 folders_.pinyin + "terra_pinyin.table.txt", folders_.script);
  return *pinyin_;
}

bool ToHalfWidth(std::string_view text, bool punctuation, std::string& out) {
  // out is rebuilt from scratch. Unchanged characters are copied as their original bytes via pos
  // and length. The result tells whether any character was replaced.
  out.clear();
  bool changed = false;
  ForEachChar(text, [&](Utf8Char c, std::size_t pos) {
    if (const char half = HalfWidthOf(c.code, punctuation)) {
      out += half;
      changed = true;
    } else {
      out.append(text.substr(pos, c.length));
    }
  });
  return changed;
}

std::size_t ApplyChineseConversion(RenameList& list, ChineseData& data, const ChineseChoice& choice,
                                   const Progress& progress) {
  std::function<bool(std::string_view, std::string&)> convert;
  // Owned here so it outlives every parallel call of the lambda that refers to it.
  std::unique_ptr<PinyinSpeller> speller;
  switch (choice.conversion) {
    case ChineseConversion::ToSimplified:
    case ChineseConversion::ToTraditional: {
      const ScriptConverter& script = data.Script(
          choice.conversion,
          choice.conversion == ChineseConversion::ToSimplified ? choice.simplifiedFrom : choice.traditionalTo);
      convert = [&script](std::string_view text, std::string& out) { return script.Convert(text, out); };
      break;
    }
    case ChineseConversion::ToPinyin:
      speller = std::make_unique<PinyinSpeller>(data.Pinyin(), choice.pinyin);
      convert = [&speller](std::string_view text, std::string& out) { return speller->Convert(text, out); };
      break;
    case ChineseConversion::ToHalfWidth:
      convert = [punctuation = choice.halfWidthPunctuation](std::string_view text, std::string& out) {
        return ToHalfWidth(text, punctuation, out);
      };
      break;
  }
  // Atomic because chunks run at once; each chunk sums locally and adds once, to keep contention
  // low.
  std::atomic<std::size_t> kept{0};
  ForEachInParallel(
      list.Count(),
      [&](std::size_t begin, std::size_t end) {
        // One buffer per chunk, reused across its entries. The swap below hands it the old name's
        // storage.
        std::string out;
        std::size_t keptHere = 0;
        for (std::size_t pos = begin; pos < end; ++pos) {
          RenameEntry& entry = list.EntryAt(pos);
          // A false result from convert means nothing changed, and such an entry is not counted.
          if (!MayConvert(entry.NewName) || !convert(entry.NewName, out)) continue;
          if (IsSoundRuleResult(out, entry.NewExt))
            entry.NewName.swap(out);
          else
            ++keptHere;
        }
        kept += keptHere;
      },
      progress);
  return kept;
}

}  // namespace quenlo

#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "PinyinSpelling.h"
#include "Progress.h"
#include "RenameList.h"

namespace quenlo {

class ScriptConverter;

enum class ChineseConversion { ToSimplified, ToTraditional, ToPinyin, ToHalfWidth };

// The regional standard of the Traditional side of a conversion.
enum class ChineseVariant {
  Common,    // the library's general Traditional characters
  Taiwan,    // Taiwan's standard characters and Taiwan's own words (軟體 for 软件)
  HongKong,  // Hong Kong's standard characters
};

// The choices of the 中文转换 rule.
struct ChineseChoice {
  ChineseConversion conversion = ChineseConversion::ToSimplified;
  ChineseVariant simplifiedFrom = ChineseVariant::Common;  // the Traditional form names come in
  ChineseVariant traditionalTo = ChineseVariant::Common;   // the Traditional form names get
  PinyinOptions pinyin;
  bool halfWidthPunctuation = false;  // also 。、「」《》“” and the like
};

// Where the distribution installs the data of the conversions.
struct ChineseDataFolders {
  std::string script = "/usr/share/opencc/";
  std::string pinyin = "/usr/share/rime-data/build/";
};

// The data of the conversions, each part loaded on its first use and kept
// for later uses.
class ChineseData {
 public:
  explicit ChineseData(ChineseDataFolders folders = {});
  ~ChineseData();
  ChineseData(ChineseData&&) noexcept;
  ChineseData& operator=(ChineseData&&) noexcept;

  // direction: ToSimplified or ToTraditional. Throws ChineseDataMissing.
  const ScriptConverter& Script(ChineseConversion direction, ChineseVariant variant);
  // Throws ChineseDataMissing.
  const PinyinDictionary& Pinyin();

 private:
  ChineseDataFolders folders_;
  std::array<std::unique_ptr<ScriptConverter>, 6> scripts_;
  std::unique_ptr<PinyinDictionary> pinyin_;
};

// Sets out to text with its full-width forms (U+FF01 to U+FF5E, but for the
// full-width solidus, which would make a name a path) and the ideographic
// space turned into ASCII; with punctuation, also 。、「」『』【】〖〗《》〈〉“”‘’.
// False when nothing changes.
bool ToHalfWidth(std::string_view text, bool punctuation, std::string& out);

// Applies the chosen conversion to the planned name of every entry, in list
// order; the planned extension stays. A name stays as it is when it is not
// valid UTF-8 or when its conversion would be no sound name (IsSoundRuleResult).
// The data the conversion needs is loaded first, so ChineseDataMissing leaves
// every entry as it was. The work is shared among the cores; progress hears
// of it on the calling thread. Returns how many entries kept their planned
// name because its conversion would be no sound name.
std::size_t ApplyChineseConversion(RenameList& list, ChineseData& data, const ChineseChoice& choice,
                                   const Progress& progress = {});

}  // namespace quenlo

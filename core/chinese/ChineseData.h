#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/chinese/PinyinDictionary.h"

namespace quenlo {

class ScriptConverter;

enum class ChineseConversion { ToSimplified, ToTraditional, ToPinyin, ToHalfWidth };

// The regional standard of the Traditional side of a conversion.
enum class ChineseVariant {
  Common,    // the library's general Traditional characters
  Taiwan,    // Taiwan's standard characters and Taiwan's own words (軟體 for 软件)
  HongKong,  // Hong Kong's standard characters
};

// Where the distribution installs the data of the conversions.
struct ChineseDataFolders {
  std::string script = "/usr/share/opencc/";
  // The rime pinyin tables: build/luna_pinyin.table.txt and
  // build/pinyin_simp.table.txt (readings with weights), terra_pinyin.dict.yaml
  // (tones).
  std::string pinyin = "/usr/share/rime-data/";
  // The mainland standard's tones of each character: pinyin_dict.go.
  std::string mainlandTones = "/usr/share/gocode/src/github.com/mozillazg/go-pinyin/";
};

// The data of the conversions, each part loaded on its first use and kept
// for later uses.
class ChineseData {
 public:
  explicit ChineseData(ChineseDataFolders folders = {});
  ~ChineseData();
  ChineseData(ChineseData&&) noexcept;
  ChineseData& operator=(ChineseData&&) noexcept;

  // direction: ToSimplified or ToTraditional. Throws ChineseDataError.
  const ScriptConverter& Script(ChineseConversion direction, ChineseVariant variant);
  // Throws ChineseDataError.
  const PinyinDictionary& Pinyin();

 private:
  ChineseDataFolders folders_;
  std::array<std::unique_ptr<ScriptConverter>, 6> scripts_;
  std::unique_ptr<PinyinDictionary> pinyin_;
};

}  // namespace quenlo

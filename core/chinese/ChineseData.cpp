/*
 * Builds each part of the conversion data on its first request and keeps it for later ones: Script
 * picks a library configuration file by direction and variant under the script folder, and Pinyin
 * builds the dictionary from the rime tables, the mainland tone list and the script folder.
 */
#include "core/chinese/ChineseData.h"

#include <utility>

#include "core/chinese/ChineseScript.h"

namespace quenlo {

namespace {

// The library's standard configurations, by direction and variant.
const char* ScriptConfig(ChineseConversion direction, ChineseVariant variant) {
  const bool toSimplified = direction == ChineseConversion::ToSimplified;
  switch (variant) {
    case ChineseVariant::Taiwan: return toSimplified ? "tw2sp.json" : "s2twp.json";
    case ChineseVariant::HongKong: return toSimplified ? "hk2s.json" : "s2hk.json";
    case ChineseVariant::Common: break;
  }
  return toSimplified ? "t2s.json" : "s2t.json";
}

}  // namespace

ChineseData::ChineseData(ChineseDataFolders folders) : folders_(std::move(folders)) {}
ChineseData::~ChineseData() = default;
ChineseData::ChineseData(ChineseData&&) noexcept = default;
ChineseData& ChineseData::operator=(ChineseData&&) noexcept = default;

const ScriptConverter& ChineseData::Script(ChineseConversion direction, ChineseVariant variant) {
  // The slot is variant * 2, plus 0 for ToSimplified and 1 for any other direction: Taiwan to
  // Traditional takes slot 3, and any direction but ToSimplified shares the Traditional slot and
  // configuration.
  std::unique_ptr<ScriptConverter>& script =
      scripts_[static_cast<std::size_t>(variant) * 2 + (direction == ChineseConversion::ToSimplified ? 0 : 1)];
  // A constructor that throws leaves the slot empty, so the next call tries the load again.
  if (!script)
    script = std::make_unique<ScriptConverter>(folders_.script + ScriptConfig(direction, variant),
                                               direction == ChineseConversion::ToSimplified);
  return *script;
}

const PinyinDictionary& ChineseData::Pinyin() {
  if (!pinyin_)
    pinyin_ = std::make_unique<PinyinDictionary>(
        PinyinSources{.simplifiedReadings = folders_.pinyin + "build/pinyin_simp.table.txt",
                      .readings = folders_.pinyin + "build/luna_pinyin.table.txt",
                      .tones = folders_.pinyin + "terra_pinyin.dict.yaml",
                      .mainlandTones = folders_.mainlandTones + "pinyin_dict.go",
                      .scriptFolder = folders_.script});
  return *pinyin_;
}

}  // namespace quenlo

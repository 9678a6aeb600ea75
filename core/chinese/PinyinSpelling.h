#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/chinese/PinyinDictionary.h"

namespace quenlo {

enum class PinyinTone { None, Mark, Number };  // "zhong", "zhōng", "zhong1"

struct PinyinOptions {
  PinyinTone tone = PinyinTone::None;
  // Between the syllables of neighbouring Chinese characters, and between a
  // syllable and an ASCII letter or digit beside it.
  std::string separator;
  bool capitalize = false;    // "ZhongWen"
  bool initialsOnly = false;  // "zw"; the tone is then left out
  // Full-width forms and Chinese punctuation become ASCII too, as ToHalfWidth
  // with punctuation does; for devices that show nothing else.
  bool asciiOnly = true;
};

// One syllable as the options write it: ü as "ü" with tone marks and as "v"
// otherwise, as pinyin typists write it (lǜ, lv4, lv); the neutral tone
// without a mark and with the number 5.
std::string SpellSyllable(PinyinSyllable syllable, const PinyinOptions& options);

// Writes the Chinese characters of a text in pinyin, word by word; every other
// character stays as it is (but for the forms asciiOnly turns into ASCII),
// and so does a Chinese character without a known reading. One speller
// serves several threads at once.
class PinyinSpeller {
 public:
  PinyinSpeller(const PinyinDictionary& dictionary, const PinyinOptions& options);

  // Sets out to the pinyin form of a valid UTF-8 text; false, with out
  // unspecified, when the text holds nothing to write otherwise.
  bool Convert(std::string_view text, std::string& out) const;

 private:
  const PinyinDictionary& dictionary_;
  std::string separator_;
  bool asciiOnly_;
  std::vector<std::string> spelled_;  // by syllable id
};

}  // namespace quenlo

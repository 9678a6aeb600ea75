#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo {

// One syllable of pinyin: its letters, with "v" for ü, and its tone: 1 to 4,
// 5 for the neutral tone, 0 where the data does not tell.
struct PinyinSyllable {
  std::string_view letters;
  int tone;
};

// A word (or a single character) of so many bytes with its syllables, one
// per character; no syllables for a character without a known reading.
struct PinyinSegment {
  std::size_t bytes;
  std::span<const std::uint16_t> syllables;  // ids for Syllable()
};

// The files the dictionary is built from.
struct PinyinSources {
  // Tables of the form "word<TAB>reading<TAB>weight" whose readings choose the
  // sounds of words: one of mainland usage in Simplified characters, whose
  // reading of a word comes first, and a larger one in Traditional characters.
  std::string simplifiedReadings, readings;
  // A table of that form whose readings carry tone numbers (Taiwan's
  // standard): it tells the tone a word gives each of its characters.
  std::string tones;
  // The mainland standard's readings of each character with tone marks, most
  // common first, as a table from code point to readings ("0x4E86: \"le,liǎo\"").
  std::string mainlandTones;
  // The folder of the conversion library's data, whose table of Traditional
  // and Simplified characters gives both forms one entry.
  std::string scriptFolder;
};

// The readings of Chinese words and characters, for Simplified and
// Traditional characters alike. A text is cut into words the way input
// methods cut it: by the cut whose words are, taken together, the most
// likely (银行 yin hang, 行长 hang zhang; 我的/地盘, not 我/的地/盘). Loading
// takes a moment; once loaded, it serves several threads at once.
class PinyinDictionary {
 public:
  // Throws ChineseDataError when a file is missing or unreadable.
  explicit PinyinDictionary(const PinyinSources& sources);
  ~PinyinDictionary();
  PinyinDictionary(const PinyinDictionary&) = delete;
  PinyinDictionary& operator=(const PinyinDictionary&) = delete;

  // Cuts a text of valid UTF-8 without ASCII characters into words, in order.
  void Cut(std::string_view text, std::vector<PinyinSegment>& out) const;

  // Syllable ids are below this.
  std::size_t SyllableCount() const;
  PinyinSyllable Syllable(std::uint16_t id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quenlo

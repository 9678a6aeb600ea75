#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace quenlo {

// One syllable of pinyin: its letters, with "v" for ü, and its tone: 1 to 4,
// 5 for the neutral tone, 0 where the data does not tell.
struct PinyinSyllable {
  std::string_view letters;
  int tone;
};

// What the dictionary reads at the start of a text: a word (or a single
// character) of so many bytes with its syllables, one per character; no
// syllables for a character without a known reading.
struct PinyinSegment {
  std::size_t bytes;
  std::span<const std::uint16_t> syllables;  // ids for Syllable()
};

// The readings of Chinese words and characters, chosen word by word (银行
// yin hang, 行长 hang zhang), for Simplified and Traditional characters alike.
// Built from two tables of the form "word<TAB>reading<TAB>weight" in
// Traditional characters: one whose readings choose the word's sound, and one
// whose readings carry tone numbers and give the tones. Loading takes a
// moment; once loaded, it serves several threads at once.
class PinyinDictionary {
 public:
  // scriptFolder: the folder of the conversion library's data, whose table of
  // Traditional and Simplified characters gives both forms one entry. Throws
  // ChineseDataMissing when a file is missing or unreadable.
  PinyinDictionary(const std::string& readingsPath, const std::string& tonesPath, const std::string& scriptFolder);
  ~PinyinDictionary();
  PinyinDictionary(const PinyinDictionary&) = delete;
  PinyinDictionary& operator=(const PinyinDictionary&) = delete;

  // The longest known word at the start of text, whose first character is not
  // ASCII; a text of valid UTF-8.
  PinyinSegment Segment(std::string_view text) const;

  // Syllable ids are below this.
  std::size_t SyllableCount() const;
  PinyinSyllable Syllable(std::uint16_t id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quenlo

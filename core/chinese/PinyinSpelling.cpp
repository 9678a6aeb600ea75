/*
 * Writes text in pinyin in the chosen style. The speller spells every syllable id once, when it is
 * built, with SpellSyllable, so Convert only looks up ready strings. Convert copies ASCII bytes as
 * they are, hands each run of non-ASCII bytes to the dictionary's Cut, and writes each segment's
 * syllables, or its own bytes when it has none. What the output last ended with decides where the
 * separator goes.
 */
#include "core/chinese/PinyinSpelling.h"

#include "core/chinese/HalfWidth.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// The vowels that carry tone marks, and their four marked forms.
constexpr std::u32string_view kVowels = U"aeiouü";
// Rows follow the order of kVowels and columns run from tone 1 to tone 4, so ü in tone 3 is
// kMarked[5][2], ǚ.
constexpr char32_t kMarked[][4] = {{U'ā', U'á', U'ǎ', U'à'}, {U'ē', U'é', U'ě', U'è'}, {U'ī', U'í', U'ǐ', U'ì'},
                                   {U'ō', U'ó', U'ǒ', U'ò'}, {U'ū', U'ú', U'ǔ', U'ù'}, {U'ǖ', U'ǘ', U'ǚ', U'ǜ'}};

// Where the tone mark goes: on a or e, on the o of ou, else on the last vowel;
// npos for a syllable without a vowel.
std::size_t MarkedVowel(std::string_view letters) {
  // For example, "xiao" marks the a at 2 and "gou" marks the o at 1, while "liu" has no a, e or ou
  // and marks its last vowel, the u at 2.
  for (const char vowel : {'a', 'e'})
    if (const std::size_t at = letters.find(vowel); at != std::string_view::npos) return at;
  if (const std::size_t at = letters.find("ou"); at != std::string_view::npos) return at;
  // The v stands for ü here, so "lv" marks position 1.
  return letters.find_last_of("iouv");
}

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void Capitalize(std::string& text) {
  if (text.empty()) return;
  // The first character is decoded as UTF-8, so a leading marked vowel such as ā is upper-cased as
  // a whole.
  const Utf8Char first = DecodeChar(text, 0);
  std::string upper;
  AppendChar(upper, SimpleUpper(first.code));
  text.replace(0, first.length, upper);
}

}  // namespace

std::string SpellSyllable(PinyinSyllable syllable, const PinyinOptions& options) {
  const std::string_view letters = syllable.letters;
  std::string spelled;
  if (options.initialsOnly) {
    // "zhong" gives "z", not "zh".
    if (!letters.empty()) spelled.push_back(letters.front());
  } else if (options.tone == PinyinTone::Mark) {
    // Tone 0 (unknown) and tone 5 (neutral) get no mark.
    const bool marked = syllable.tone >= 1 && syllable.tone <= 4;
    const std::size_t mark = MarkedVowel(letters);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const char32_t letter = letters[i] == 'v' ? U'ü' : static_cast<char32_t>(letters[i]);
      const std::size_t vowel = kVowels.find(letter);
      AppendChar(spelled, marked && i == mark && vowel != std::u32string_view::npos ? kMarked[vowel][syllable.tone - 1]
                                                                                    : letter);
    }
  } else {
    spelled = letters;
    // Tones 1 to 5 get their digit and ü stays "v", as in "lv4".
    if (options.tone == PinyinTone::Number && syllable.tone != 0) spelled += static_cast<char>('0' + syllable.tone);
  }
  if (options.capitalize) Capitalize(spelled);
  return spelled;
}

PinyinSpeller::PinyinSpeller(const PinyinDictionary& dictionary, const PinyinOptions& options)
    : dictionary_(dictionary), separator_(options.separator), asciiOnly_(options.asciiOnly) {
  spelled_.reserve(dictionary.SyllableCount());
  for (std::size_t id = 0; id < dictionary.SyllableCount(); ++id)
    spelled_.push_back(SpellSyllable(dictionary.Syllable(static_cast<std::uint16_t>(id)), options));
}

bool PinyinSpeller::Convert(std::string_view text, std::string& out) const {
  std::string halfWidth;
  // When set, text points into halfWidth from here on.
  bool changed = asciiOnly_ && ToHalfWidth(text, true, halfWidth);
  if (changed) text = halfWidth;
  out.clear();
  // What the output ends with, for the separator: it goes between two
  // syllables, and between a syllable and a letter or digit, never beside a
  // blank or a mark.
  enum class Last { Other, Syllable, LetterOrDigit } last = Last::Other;
  std::vector<PinyinSegment> segments;
  for (std::size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      const char c = text[pos++];
      const bool alnum = IsAsciiAlnum(c);
      if (alnum && last == Last::Syllable) out += separator_;
      out += c;
      last = alnum ? Last::LetterOrDigit : Last::Other;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
    segments.clear();
    dictionary_.Cut(text.substr(pos, end - pos), segments);
    for (const PinyinSegment& segment : segments) {
      // An unread character is copied raw and clears last, so the syllable after it gets no
      // separator.
      if (segment.syllables.empty()) {
        out.append(text.substr(pos, segment.bytes));
        last = Last::Other;
      }
      for (const std::uint16_t id : segment.syllables) {
        if (last != Last::Other) out += separator_;
        out += spelled_[id];
        last = Last::Syllable;
        changed = true;
      }
      pos += segment.bytes;
    }
  }
  // True when half-width forms were replaced or at least one syllable was written.
  return changed;
}

}  // namespace quenlo

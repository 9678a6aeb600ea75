// Builds the pinyin dictionary from its tables: what loading needs and then
// drops.
#include <unicode/uchar.h>

#include <Config.hpp>
#include <Conversion.hpp>
#include <ConversionChain.hpp>
#include <Converter.hpp>
#include <Dict.hpp>
#include <Exception.hpp>
#include <Lexicon.hpp>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <future>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/chinese/ChineseScript.h"
#include "core/chinese/PinyinDictionaryImpl.h"
#include "core/fs/File.h"
#include "core/fs/FileSystem.h"
#include "core/fs/LineReader.h"
#include "core/text/Utf8.h"

namespace quenlo {

using pinyin::CharFold;
using pinyin::CharTrie;
using pinyin::kNone;
using pinyin::kTones;

namespace {

constexpr std::size_t kMaxLineLength = 1024;  // table lines are far shorter
// The packaged tables are under 10 MB; a file far larger is no such table.
constexpr long long kMaxTableSize = 256LL << 20;
constexpr std::size_t kMaxSyllableLetters = 8;

// The conversion library's table of Traditional characters, taken through
// the library itself, so its format stays the library's business.
CharFold LoadFold(const std::string& scriptFolder) {
  const std::string table = scriptFolder + "TSCharacters.ocd2";
  CheckReadable(table);
  CharFold fold;
  try {
    const std::string config =
        R"({"name":"fold","segmentation":{"type":"mmseg","dict":{"type":"ocd2","file":"TSCharacters.ocd2"}},)"
        R"("conversion_chain":[{"dict":{"type":"ocd2","file":"TSCharacters.ocd2"}}]})";
    opencc::Config loader;
    const opencc::ConverterPtr converter = loader.NewFromString(config, scriptFolder);
    for (const auto& step : converter->GetConversionChain()->GetConversions()) {
      for (const auto& entry : *step->GetDict()->GetLexicon()) {
        const std::string key = entry->Key(), value = entry->GetDefault();
        const Utf8Char from = DecodeChar(key, 0), to = DecodeChar(value, 0);
        if (from.length == key.size() && to.length == value.size()) fold.Add(from.code, to.code);
      }
    }
  } catch (const opencc::Exception&) {
    throw ChineseDataError(table, kDamagedData);
  }
  return fold;
}

bool IsChineseCharacter(char32_t c) {
  return c < 0x110000 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_IDEOGRAPHIC);
}

// A syllable's letters as one number, for the look-up of its id.
std::uint64_t PackedLetters(std::string_view letters) {
  std::uint64_t packed = 0;
  std::memcpy(&packed, letters.data(), letters.size());
  return packed;
}

// The ids of syllables by their packed letters, in a small hash table:
// there are a few hundred syllables and a million look-ups.
class LettersIds {
 public:
  // The id + 1 of the letters, 0 when they have none yet; set it to add them.
  std::uint16_t& Find(std::uint64_t letters) {
    if (!slots_.Holds(slots_.Size() + 1))
      slots_.Reserve(2 * slots_.Size() + 1, [](const Slot& s) { return s.letters; });
    return slots_
        .FindOrPut(
            letters, [letters](const Slot& s) { return s.letters == letters; },
            [letters] {
              return Slot{letters, 0};
            })
        .id;
  }

 private:
  struct Slot {
    std::uint64_t letters;  // never 0: a syllable has letters
    std::uint16_t id;
    friend bool operator==(const Slot&, const Slot&) = default;
  };
  ProbeTable<Slot> slots_{std::size_t{1} << 11};  // far more than Chinese has syllables
};

// One line of a table: a word of Chinese characters with one syllable each.
struct TableEntry {
  std::u32string chars;  // as the table writes them
  std::vector<std::string_view> syllables;
  double weight = 0;
  bool weighted = false;  // the line gives a weight
};

// Calls onEntry for every entry of the table at path whose word is made of
// Chinese characters and whose reading has one syllable per character.
template <class OnEntry>
void ReadTable(const std::string& path, OnEntry onEntry) {
  TableEntry entry;
  const int error = fs::ForEachLine(path, kMaxLineLength, kMaxTableSize, [&](std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return;
    std::string_view reading = line.substr(tab + 1);
    const std::size_t tab2 = reading.find('\t');
    const std::string_view weight = tab2 == std::string_view::npos ? std::string_view() : reading.substr(tab2 + 1);
    reading = reading.substr(0, tab2);
    entry.chars.clear();
    bool chinese = true;
    ForEachChar(line.substr(0, tab), [&](Utf8Char c, std::size_t) {
      chinese = chinese && IsChineseCharacter(c.code);
      entry.chars.push_back(c.code);
    });
    if (!chinese) return;
    entry.syllables.clear();
    for (std::size_t start = 0; start <= reading.size();) {
      const std::size_t end = std::min(reading.find(' ', start), reading.size());
      entry.syllables.push_back(reading.substr(start, end - start));
      start = end + 1;
    }
    if (entry.syllables.size() != entry.chars.size()) return;
    entry.weight = 0;
    entry.weighted = std::from_chars(weight.data(), weight.data() + weight.size(), entry.weight).ec == std::errc();
    onEntry(entry);
  });
  if (error != 0) ThrowDataError(path, error);
}

bool IsSyllableLetters(std::string_view letters) {
  return !letters.empty() && letters.size() <= kMaxSyllableLetters &&
         std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The table of tones as read, before the trie and the sounds are known, so
// that it can be read while the table of sounds fills the trie.
struct ParsedTones {
  struct Entry {
    std::uint32_t start;  // of its characters and syllables in the vectors below
    std::uint16_t length;
    char32_t first;  // its first character as the table writes it (also in original)
    double weight;
  };
  std::vector<Entry> entries;
  std::vector<char32_t> folded, original;
  std::vector<std::uint64_t> letters;  // packed
  std::vector<std::uint8_t> tones;
};

ParsedTones ParseTones(const std::string& path, const CharFold& fold) {
  ParsedTones parsed;
  parsed.entries.reserve(std::size_t{1} << 19);  // room for the packaged table
  parsed.letters.reserve(std::size_t{1} << 20);
  parsed.folded.reserve(std::size_t{1} << 20);
  parsed.original.reserve(std::size_t{1} << 20);
  parsed.tones.reserve(std::size_t{1} << 20);
  ReadTable(path, [&](const TableEntry& entry) {
    const std::size_t start = parsed.folded.size();
    for (const std::string_view syllable : entry.syllables) {
      const int tone = syllable.empty() ? 0 : syllable.back() - '0';
      const std::string_view letters = syllable.substr(0, syllable.size() - 1);
      if (tone < 1 || tone > 5 || !IsSyllableLetters(letters)) {
        parsed.letters.resize(start);
        parsed.tones.resize(start);
        return;
      }
      parsed.letters.push_back(PackedLetters(letters));
      parsed.tones.push_back(static_cast<std::uint8_t>(tone));
    }
    // A reading weighted 0% is one the word never takes (那些 na3).
    if (entry.weighted && entry.weight == 0) {
      parsed.letters.resize(start);
      parsed.tones.resize(start);
      return;
    }
    for (const char32_t c : entry.chars) {
      parsed.folded.push_back(fold(c));
      parsed.original.push_back(c);
    }
    parsed.entries.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint16_t>(entry.chars.size()),
                              entry.chars[0], entry.weight});
  });
  return parsed;
}

// The mainland standard's readings of each character, from a table of code
// points and their readings with tone marks ("0x4E86: \"le,liǎo,liào\",").
struct MainlandReading {
  char32_t c;
  std::uint64_t letters;  // packed
  std::uint8_t tone;      // 1 to 4, 5 for none marked
};

// The letters and tone of a reading written with tone marks; false for one
// with a mark or letter that pinyin of today does not use.
bool ParseMarked(std::string_view reading, std::string& letters, int& tone) {
  // Marked vowels by their code points, with their letters and tones.
  static constexpr struct {
    char32_t marked;
    char letter;
    int tone;
  } kMarks[] = {{U'ā', 'a', 1}, {U'á', 'a', 2}, {U'ǎ', 'a', 3}, {U'à', 'a', 4}, {U'ē', 'e', 1}, {U'é', 'e', 2},
                {U'ě', 'e', 3}, {U'è', 'e', 4}, {U'ī', 'i', 1}, {U'í', 'i', 2}, {U'ǐ', 'i', 3}, {U'ì', 'i', 4},
                {U'ō', 'o', 1}, {U'ó', 'o', 2}, {U'ǒ', 'o', 3}, {U'ò', 'o', 4}, {U'ū', 'u', 1}, {U'ú', 'u', 2},
                {U'ǔ', 'u', 3}, {U'ù', 'u', 4}, {U'ǖ', 'v', 1}, {U'ǘ', 'v', 2}, {U'ǚ', 'v', 3}, {U'ǜ', 'v', 4},
                {U'ü', 'v', 5}, {U'ń', 'n', 2}, {U'ň', 'n', 3}, {U'ǹ', 'n', 4}, {U'ḿ', 'm', 2}};
  letters.clear();
  tone = 5;
  bool known = true;
  ForEachChar(reading, [&](Utf8Char c, std::size_t) {
    if (c.code >= 'a' && c.code <= 'z') {
      letters += static_cast<char>(c.code);
      return;
    }
    const auto* mark =
        std::find_if(std::begin(kMarks), std::end(kMarks), [&](const auto& m) { return m.marked == c.code; });
    if (mark == std::end(kMarks)) {
      known = false;
      return;
    }
    letters += mark->letter;
    if (mark->tone != 5) tone = mark->tone;
  });
  return known && IsSyllableLetters(letters);
}

std::vector<MainlandReading> ParseMainland(const std::string& path) {
  std::vector<MainlandReading> readings;
  readings.reserve(std::size_t{1} << 16);
  std::string letters;
  const int error = fs::ForEachLine(path, kMaxLineLength, kMaxTableSize, [&](std::string_view line) {
    const std::size_t hex = line.find("0x"), colon = line.find(':'), open = line.find('"');
    const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (hex == std::string_view::npos || colon < hex || close == std::string_view::npos || open < colon) return;
    std::uint32_t code = 0;
    if (std::from_chars(line.data() + hex + 2, line.data() + colon, code, 16).ptr != line.data() + colon) return;
    std::string_view list = line.substr(open + 1, close - open - 1);
    while (!list.empty()) {
      const std::size_t comma = std::min(list.find(','), list.size());
      int tone = 0;
      if (ParseMarked(list.substr(0, comma), letters, tone))
        readings.push_back({code, PackedLetters(letters), static_cast<std::uint8_t>(tone)});
      list.remove_prefix(std::min(comma + 1, list.size()));
    }
  });
  if (error != 0) ThrowDataError(path, error);
  return readings;
}

// Surnames whose reading differs from the character's usual one, as they are
// read after 姓 ("whose surname is"): 姓曾 xing zeng, where 曾 alone is ceng.
constexpr struct {
  const char* surname;
  const char* letters;
} kSurnames[] = {{"曾", "zeng"},  {"单", "shan"}, {"解", "xie"}, {"仇", "qiu"}, {"区", "ou"},   {"查", "zha"},
                 {"朴", "piao"},  {"盖", "ge"},   {"乐", "yue"}, {"覃", "qin"}, {"缪", "miao"}, {"翟", "zhai"},
                 {"种", "chong"}, {"尉", "yu"},   {"繁", "po"},  {"员", "yun"}, {"秘", "bi"},   {"洗", "xian"}};

}  // namespace

// What loading needs and then drops: every reading the tables offer, before
// one is chosen per word.
class PinyinDictionary::Impl::Builder {
 public:
  explicit Builder(Impl& dict) : dict_(dict) {
    // Room for the packaged tables, so that reading them copies nothing.
    words_.reserve(std::size_t{1} << 19);
    tonedWords_.reserve(std::size_t{1} << 18);
    sounds_.reserve(std::size_t{1} << 20);
    toned_.reserve(std::size_t{1} << 19);
    chars_.reserve(std::size_t{1} << 20);
  }

  // A table that chooses the sounds: every word goes into the trie under its
  // folded characters, with its readings as candidates. first: the table
  // whose reading of a word, where it has one, is taken.
  void ReadSounds(const std::string& path, bool first) {
    ReadTable(path, [&](const TableEntry& entry) { AddWord(entry.chars, entry.syllables, entry.weight, first); });
  }

  // The mainland readings of each character: which syllables exist, and the
  // tones a character takes with its letters, most common first.
  void AddMainland(std::vector<MainlandReading> readings) {
    for (const MainlandReading& r : readings) {
      const int id = ids_.Find(r.letters) - 1;
      if (id < 0) continue;  // letters no table of sounds uses
      mainland_.push_back({r.c, static_cast<std::uint16_t>(id * kTones + r.tone)});
      mainlandLetters_.insert(static_cast<std::uint16_t>(id));
    }
    std::stable_sort(mainland_.begin(), mainland_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  // Words that tell a surname's reading after 姓, above any cut of the two
  // characters.
  void AddSurnames() {
    const std::u32string xing = U"姓";
    for (const auto& s : kSurnames) {
      std::u32string chars = xing;
      ForEachChar(s.surname, [&](Utf8Char c, std::size_t) { chars.push_back(c.code); });
      AddWord(chars, std::array<std::string_view, 2>{"xing", s.letters}, kSurnameWeight, true);
    }
  }

  // The table of tones: its words, where the trie has them, offer toned
  // readings of the sounds the tables of sounds know; its characters tell
  // their usual tones.
  void AddTones(ParsedTones parsed) {
    tonedChars_ = std::move(parsed.original);
    for (const ParsedTones::Entry& entry : parsed.entries) {
      std::uint32_t node = CharTrie::kRoot;
      for (std::size_t i = 0; i < entry.length && node != kNone; ++i)
        node = dict_.trie.Child(node, parsed.folded[entry.start + i]);
      if (node == kNone) continue;
      const auto syllables = static_cast<std::uint32_t>(toned_.size());
      for (std::size_t i = 0; i < entry.length; ++i) {
        const int id = ids_.Find(parsed.letters[entry.start + i]) - 1;
        if (id < 0) break;
        toned_.push_back(static_cast<std::uint16_t>(id * kTones + parsed.tones[entry.start + i]));
      }
      if (toned_.size() - syllables != entry.length) {
        toned_.resize(syllables);
        continue;
      }
      tonedWords_.push_back({node, syllables, entry.start, entry.length, entry.weight, false});
      if (entry.length != 1) continue;
      const std::uint16_t id = toned_.back();
      charTones_[ToneKey(node, id / kTones)][id % kTones] += entry.weight;
      if (dict_.fold(entry.first) != entry.first)
        ownTones_[ToneKey(entry.first, id / kTones)][id % kTones] += entry.weight;
    }
  }

  // Chooses one reading per word, and how likely each word is: characters
  // first, as words are judged by the readings of their characters.
  void Choose() {
    const std::uint32_t nodes = dict_.trie.NodeCount();
    dict_.readingOf.assign(nodes, kNone);
    dict_.lengthOf.assign(nodes, 0);
    dict_.scoreOf.assign(nodes, 0);
    charTotal_.assign(nodes, 0);
    const Groups words(words_, nodes), toned(tonedWords_, nodes);
    tonedGroups_ = &toned;
    double total = 1;
    for (const Word& w : words_)
      if (w.length == 1) total += w.weight;
    const float base = static_cast<float>(std::log(total));
    dict_.unknownScore = -base;
    for (const bool characters : {true, false}) {
      for (std::uint32_t node = 0; node < nodes; ++node) {
        const std::span<const std::uint32_t> group = words.Of(node);
        if (group.empty() || (words_[group.front()].length == 1) != characters) continue;
        const double weight = ChooseWord(group);
        dict_.scoreOf[node] = static_cast<float>(std::log1p(weight)) - base;
      }
    }
    ChooseOwnReadings();
  }

 private:
  // A surname after 姓 outweighs any word the two characters could start.
  static constexpr double kSurnameWeight = 1e9;

  struct Word {
    std::uint32_t node;
    std::uint32_t syllables;  // where they start in sounds_ or toned_
    std::uint32_t chars;      // where the folded characters start in chars_
    std::uint16_t length;
    double weight;
    bool first;  // from the table whose readings come first
  };
  struct OwnSound {
    char32_t c;
    std::uint16_t letters;
    double weight;
  };
  using ToneWeights = std::array<double, kTones>;
  using Words = std::vector<Word, HugePageAllocator<Word>>;

  // The words of each node, in the order of their table.
  class Groups {
   public:
    Groups(const Words& words, std::uint32_t nodes) : start_(nodes + 1, 0), words_(words.size()) {
      for (const Word& w : words) ++start_[w.node + 1];
      for (std::uint32_t node = 0; node < nodes; ++node) start_[node + 1] += start_[node];
      std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
      for (std::uint32_t i = 0; i < words.size(); ++i) words_[next[words[i].node]++] = i;
    }
    std::span<const std::uint32_t> Of(std::uint32_t node) const {
      return {words_.data() + start_[node], start_[node + 1] - start_[node]};
    }

   private:
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> words_;
  };

  static std::uint64_t ToneKey(std::uint64_t charKey, int letters) {
    return charKey << 16 | static_cast<unsigned>(letters);
  }

  // Adds a word with its reading to the trie and the candidates.
  template <class Syllables>
  void AddWord(const std::u32string& chars, const Syllables& syllables, double weight, bool first) {
    const auto start = static_cast<std::uint32_t>(sounds_.size());
    for (const std::string_view syllable : syllables) {
      const int id = LettersId(syllable);
      if (id < 0) {
        sounds_.resize(start);
        return;
      }
      sounds_.push_back(static_cast<std::uint16_t>(id));
    }
    std::uint32_t node = CharTrie::kRoot;
    const auto charsAt = static_cast<std::uint32_t>(chars_.size());
    for (const char32_t c : chars) {
      chars_.push_back(dict_.fold(c));
      if (node != kNone) node = dict_.trie.Insert(node, chars_.back());
    }
    if (node == kNone) {
      sounds_.resize(start);
      chars_.resize(charsAt);
      return;
    }
    words_.push_back({node, start, charsAt, static_cast<std::uint16_t>(chars.size()), weight, first});
    if (chars.size() == 1 && dict_.fold(chars[0]) != chars[0]) own_.push_back({chars[0], sounds_.back(), weight});
  }

  // The id of a syllable's letters, added when new; -1 for what is no syllable.
  int LettersId(std::string_view letters) {
    if (!IsSyllableLetters(letters)) return -1;
    std::uint16_t& id = ids_.Find(PackedLetters(letters));
    if (id == 0) {
      dict_.letters.emplace_back(letters);
      id = static_cast<std::uint16_t>(dict_.letters.size());
    }
    return id - 1;
  }

  static std::span<const std::uint16_t> Syllables(const Word& w, const std::vector<std::uint16_t>& pool) {
    return {pool.data() + w.syllables, w.length};
  }

  // Adds a reading to readings, or its weight to the same reading from
  // another line (乾杯 and 干杯 are one word).
  static void Merge(std::vector<Word>& readings, const Word& w, const std::vector<std::uint16_t>& pool) {
    for (Word& r : readings) {
      if (std::ranges::equal(Syllables(r, pool), Syllables(w, pool))) {
        r.weight += w.weight;
        return;
      }
    }
    readings.push_back(w);
  }

  std::uint32_t CharNode(char32_t folded) const { return dict_.trie.Child(CharTrie::kRoot, folded); }

  // The weight of a character's sound, and of all its sounds.
  double SoundWeight(std::uint32_t node, std::uint16_t letters) const {
    const auto found = charWeight_.find(ToneKey(node, letters));
    return found == charWeight_.end() ? 0 : found->second;
  }

  // Whether a word may be read with this reading: every syllable is one of
  // Mandarin (the tables keep some of old rhyme books, such as yai), and no
  // character takes a sound that its own weights rule out (暖 xuan 0%).
  bool Admissible(const Word& r) const {
    const std::span<const std::uint16_t> syllables = Syllables(r, sounds_);
    for (std::size_t i = 0; i < r.length; ++i) {
      if (!mainlandLetters_.empty() && !mainlandLetters_.contains(syllables[i])) return false;
      const std::uint32_t node = CharNode(chars_[r.chars + i]);
      if (r.length > 1 && node != kNone && charTotal_[node] > 0 && SoundWeight(node, syllables[i]) == 0) return false;
    }
    return true;
  }

  // How often the characters of a word take its reading's sounds, together.
  double Share(const Word& r) const {
    const std::span<const std::uint16_t> syllables = Syllables(r, sounds_);
    double share = 1;
    for (std::size_t i = 0; i < r.length; ++i) {
      const std::uint32_t node = CharNode(chars_[r.chars + i]);
      const double total = node == kNone ? 0 : charTotal_[node];
      share *= total > 0 ? SoundWeight(node, syllables[i]) / total : 1;
    }
    return share;
  }

  // Chooses the reading of a word and returns the word's weight. The first
  // table's readings go before the other's; a reading that is no Mandarin,
  // or that a character's weights rule out, is never chosen where another
  // is left; then the heaviest, then the one its characters take more often
  // (行行 xing xing). A character's weight is that of all its sounds, a
  // word's that of its heaviest reading.
  double ChooseWord(std::span<const std::uint32_t> group) {
    const bool anyFirst = std::any_of(group.begin(), group.end(), [&](std::uint32_t i) { return words_[i].first; });
    readings_.clear();
    double heaviest = 0;
    for (const std::uint32_t i : group) {
      heaviest = std::max(heaviest, words_[i].weight);
      if (words_[i].first == anyFirst) Merge(readings_, words_[i], sounds_);
    }
    const bool character = readings_.front().length == 1;
    if (character) {
      for (const Word& r : readings_) {
        charWeight_[ToneKey(r.node, sounds_[r.syllables])] += r.weight;
        charTotal_[r.node] += r.weight;
      }
    }
    std::vector<Word> admissible;
    for (const Word& r : readings_)
      if (Admissible(r)) admissible.push_back(r);
    if (admissible.empty() && character) admissible = readings_;
    if (admissible.empty()) return heaviest;  // no reading: the word is left out
    const Word* best = &admissible.front();
    for (const Word& r : admissible)
      if (r.weight > best->weight || (r.weight == best->weight && !character && Share(r) > Share(*best))) best = &r;
    dict_.readingOf[best->node] = static_cast<std::uint32_t>(dict_.pool.size());
    dict_.lengthOf[best->node] = best->length;
    AddToned(*best);
    return character ? charTotal_[best->node] : heaviest;
  }

  // The mainland tones a character takes with its letters, most common first.
  std::vector<int> MainlandTones(char32_t c, std::uint16_t letters) const {
    std::vector<int> tones;
    auto at = std::lower_bound(mainland_.begin(), mainland_.end(), std::make_pair(c, std::uint16_t{0}),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    for (; at != mainland_.end() && at->first == c; ++at)
      if (at->second / kTones == letters) tones.push_back(at->second % kTones);
    return tones;
  }

  // The usual tone of a character's sound in the table of tones, 0 when it
  // lacks it.
  static int UsualTone(const std::unordered_map<std::uint64_t, ToneWeights>& tones, std::uint64_t key) {
    const auto found = tones.find(key);
    if (found == tones.end()) return 0;
    const ToneWeights& weights = found->second;
    return static_cast<int>(std::max_element(weights.begin() + 1, weights.end()) - weights.begin());
  }

  // The readings that the table of tones lists for the node's word with the
  // given sounds.
  void Listed(std::uint32_t node, std::span<const std::uint16_t> sounds, std::vector<Word>& listed) const {
    listed.clear();
    const auto sameSound = [](std::uint16_t toned, std::uint16_t sound) { return toned / kTones == sound; };
    for (const std::uint32_t i : tonedGroups_->Of(node))
      if (std::ranges::equal(Syllables(tonedWords_[i], toned_), sounds, sameSound)) listed.push_back(tonedWords_[i]);
  }

  // The tone of the i-th syllable of a word. The tones are the mainland
  // standard's; the table of tones, of Taiwan's standard, tells which of them
  // a word gives its character (为了 wei4, 作为 wei2), and where it is
  // neutral: from the word itself, else from the longest word inside it that
  // the table lists (听妈妈的话 from 妈妈). A syllable is neutral where the
  // word is listed only so (妈妈 ma1 ma5), or beside tones of Taiwan's alone
  // (頭髮 fa3, fa5); where it is listed with a mainland full tone too (聚會
  // hui4, hui5), the full tone is taken.
  // Of two mainland tones the word is listed with, the one its character
  // rarely takes goes first, since the word is listed for it (朝鲜 xian3). A
  // character alone, and a syllable no listed word covers, take the
  // character's most common mainland tone.
  int ToneOf(const Word& word, std::size_t i) {
    const std::span<const std::uint16_t> sounds = Syllables(word, sounds_);
    const char32_t c = chars_[word.chars + i];
    std::vector<int> mainland = MainlandTones(c, sounds[i]);
    const int usual = UsualTone(charTones_, ToneKey(CharNode(c), sounds[i]));
    std::array<bool, kTones> offered{};
    bool listed = false;
    for (std::size_t length = word.length; length > 1 && !listed; --length) {
      for (std::size_t start = i + 1 >= length ? i + 1 - length : 0; start <= i && start + length <= word.length;
           ++start) {
        std::uint32_t node = CharTrie::kRoot;
        for (std::size_t k = start; k < start + length && node != kNone; ++k)
          node = dict_.trie.Child(node, chars_[word.chars + k]);
        if (node == kNone) continue;
        Listed(node, sounds.subspan(start, length), options_);
        for (const Word& t : options_) {
          offered[toned_[t.syllables + i - start] % kTones] = listed = true;
          // The character as the table writes it narrows the tones of its
          // Simplified form (髮 fa4, where 发 is fa1 or fa4).
          const std::vector<int> own = MainlandTones(tonedChars_[t.chars + i - start], sounds[i]);
          std::vector<int> narrowed;
          for (const int tone : mainland)
            if (std::find(own.begin(), own.end(), tone) != own.end()) narrowed.push_back(tone);
          if (!narrowed.empty()) mainland = std::move(narrowed);
        }
        if (listed) break;
      }
    }
    if (listed) {
      if (offered[5] && std::count(offered.begin() + 1, offered.end() - 1, true) == 0) return 5;
      std::vector<int> both;
      for (const int tone : mainland)
        if (tone != 5 && offered[static_cast<std::size_t>(tone)]) both.push_back(tone);
      if (both.size() > 1 && both.front() == usual) return both[1];
      if (!both.empty()) return both.front();
      if (offered[5]) return 5;  // beside Taiwan's own tones only (頭髮 fa3, fa5)
    }
    if (!mainland.empty()) return mainland.front();
    return usual;
  }

  // Adds the chosen sounds with their tones to the pool. 一 and 不 keep their
  // own tones, as written pinyin does (一个 yi1 ge4).
  void AddToned(const Word& word) {
    const std::span<const std::uint16_t> sounds = Syllables(word, sounds_);
    for (std::size_t i = 0; i < word.length; ++i) {
      const char32_t c = chars_[word.chars + i];
      int tone = ToneOf(word, i);
      if (word.length > 1 && c == U'一') tone = 1;
      if (word.length > 1 && c == U'不') tone = 4;
      dict_.pool.push_back(static_cast<std::uint16_t>(sounds[i] * kTones + tone));
    }
  }

  // Traditional characters whose own heaviest reading differs from that of
  // their Simplified form (髮 fa4, 发 fa1).
  void ChooseOwnReadings() {
    std::stable_sort(own_.begin(), own_.end(), [](const OwnSound& a, const OwnSound& b) { return a.c < b.c; });
    for (auto group = own_.begin(); group != own_.end();) {
      const auto end = std::find_if(group, own_.end(), [&](const OwnSound& s) { return s.c != group->c; });
      std::unordered_map<std::uint16_t, double> weights;
      const OwnSound* best = &*group;
      for (auto s = group; s != end; ++s)
        if ((weights[s->letters] += s->weight) > weights[best->letters]) best = &*s;
      group = end;
      const std::uint32_t node = CharNode(dict_.fold(best->c));
      const std::vector<int> mainland = MainlandTones(best->c, best->letters);
      int tone = !mainland.empty() ? mainland.front() : UsualTone(ownTones_, ToneKey(best->c, best->letters));
      if (tone == 0) tone = UsualTone(charTones_, ToneKey(node, best->letters));
      const auto id = static_cast<std::uint16_t>(best->letters * kTones + tone);
      const std::uint32_t folded = node == kNone ? kNone : dict_.readingOf[node];
      if (folded == kNone || dict_.pool[folded] != id) dict_.ownReadings.emplace_back(best->c, id);
    }
  }

  Impl& dict_;
  LettersIds ids_;
  Words words_, tonedWords_;
  std::vector<std::uint16_t> sounds_, toned_;
  std::vector<char32_t> chars_;
  std::vector<char32_t> tonedChars_;  // the characters of the table of tones as it writes them
  std::vector<OwnSound> own_;
  std::vector<Word> readings_, options_;  // of the word being chosen
  const Groups* tonedGroups_ = nullptr;   // the listed readings of each node, while choosing
  // Mainland tones by character, sorted, and the letters of all of them.
  std::vector<std::pair<char32_t, std::uint16_t>> mainland_;
  std::unordered_set<std::uint16_t> mainlandLetters_;
  // By character node: the weight of all its sounds; by node and sound, the
  // weight of the sound.
  std::vector<double> charTotal_;
  std::unordered_map<std::uint64_t, double> charWeight_;
  std::unordered_map<std::uint64_t, ToneWeights> charTones_, ownTones_;  // by character node or Traditional character
};

void PinyinDictionary::Impl::Build(Impl& dict, const PinyinSources& sources) {
  dict.fold = LoadFold(sources.scriptFolder);
  // The tables of tones are read at once, on another core where there is one.
  std::future<ParsedTones> tones = std::async([&] { return ParseTones(sources.tones, dict.fold); });
  std::future<std::vector<MainlandReading>> mainland = std::async([&] { return ParseMainland(sources.mainlandTones); });
  Builder builder(dict);
  builder.ReadSounds(sources.simplifiedReadings, true);
  builder.ReadSounds(sources.readings, false);
  builder.AddSurnames();
  builder.AddMainland(mainland.get());
  builder.AddTones(tones.get());
  builder.Choose();
}

}  // namespace quenlo

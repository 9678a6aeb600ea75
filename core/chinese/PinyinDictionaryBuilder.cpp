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
#include <cstring>
#include <future>
#include <tuple>
#include <unordered_map>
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
// A reading that a character takes in fewer than one use in a hundred is no
// reason to read a word with it (什 she, 說 shui).
constexpr double kRareShare = 0.01;

// The conversion library's table of Traditional characters, taken through
// the library itself, so its format stays the library's business.
CharFold LoadFold(const std::string& scriptFolder) {
  const std::string table = scriptFolder + "TSCharacters.ocd2";
  fs::File file;
  if (file.OpenForReading(table) != 0 || file.Close() != 0) throw ChineseDataMissing(table);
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
    throw ChineseDataMissing(table);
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
    std::from_chars(weight.data(), weight.data() + weight.size(), entry.weight);
    onEntry(entry);
  });
  if (error != 0) throw ChineseDataMissing(path);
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
    char32_t first;  // its first character as the table writes it
    double weight;
  };
  std::vector<Entry> entries;
  std::vector<char32_t> folded;
  std::vector<std::uint64_t> letters;  // packed
  std::vector<std::uint8_t> tones;
};

ParsedTones ParseTones(const std::string& path, const CharFold& fold) {
  ParsedTones parsed;
  parsed.entries.reserve(std::size_t{1} << 19);  // room for the packaged table
  parsed.letters.reserve(std::size_t{1} << 20);
  parsed.folded.reserve(std::size_t{1} << 20);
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
    for (const char32_t c : entry.chars) parsed.folded.push_back(fold(c));
    parsed.entries.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint16_t>(entry.chars.size()),
                              entry.chars[0], entry.weight});
  });
  return parsed;
}

}  // namespace

// What loading needs and then drops: every reading the tables offer, before
// one is chosen per word.
class PinyinDictionary::Impl::Builder {
 public:
  explicit Builder(Impl& dict) : dict_(dict) {
    // Room for the packaged tables, so that reading them copies nothing.
    words_.reserve(std::size_t{1} << 19);
    tonedWords_.reserve(std::size_t{1} << 19);
    sounds_.reserve(std::size_t{1} << 20);
    toned_.reserve(std::size_t{1} << 20);
    chars_.reserve(std::size_t{1} << 20);
  }

  // The table that chooses the sounds: every word goes into the trie under
  // its folded characters, with its readings as candidates.
  void ReadSounds(const std::string& path) {
    ReadTable(path, [&](const TableEntry& entry) {
      const auto syllables = static_cast<std::uint32_t>(sounds_.size());
      for (const std::string_view syllable : entry.syllables) {
        const int id = LettersId(syllable);
        if (id < 0) {
          sounds_.resize(syllables);
          return;
        }
        sounds_.push_back(static_cast<std::uint16_t>(id));
      }
      std::uint32_t node = CharTrie::kRoot;
      const auto chars = static_cast<std::uint32_t>(chars_.size());
      for (const char32_t c : entry.chars) {
        chars_.push_back(dict_.fold(c));
        if (node != kNone) node = dict_.trie.Insert(node, chars_.back());
      }
      if (node == kNone) {
        sounds_.resize(syllables);
        chars_.resize(chars);
        return;
      }
      words_.push_back({node, syllables, chars, Length(entry), entry.weight});
      if (entry.chars.size() == 1 && dict_.fold(entry.chars[0]) != entry.chars[0])
        own_.push_back({entry.chars[0], sounds_.back(), entry.weight});
    });
  }

  // The table of tones: its words, where the trie has them, offer toned
  // readings of the sounds the first table knows; its characters tell the
  // usual tone of each of their sounds.
  void AddTones(const ParsedTones& parsed) {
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
      tonedWords_.push_back({node, syllables, 0, entry.length, entry.weight});
      if (entry.length != 1) continue;
      const std::uint16_t id = toned_.back();
      charTones_[ToneKey(node, id / kTones)][id % kTones] += entry.weight;
      if (dict_.fold(entry.first) != entry.first)
        ownTones_[ToneKey(entry.first, id / kTones)][id % kTones] += entry.weight;
    }
  }

  // Chooses one reading per word: characters first, as words are judged by
  // the readings of their characters.
  void Choose() {
    const std::uint32_t nodes = dict_.trie.NodeCount();
    dict_.readingOf.assign(nodes, kNone);
    charSound_.assign(nodes, kNoSound);
    charTotal_.assign(nodes, 0);
    const Groups words(words_, nodes), toned(tonedWords_, nodes);
    for (const bool characters : {true, false}) {
      for (std::uint32_t node = 0; node < nodes; ++node) {
        const std::span<const std::uint32_t> group = words.Of(node);
        if (!group.empty() && (words_[group.front()].length == 1) == characters) ChooseWord(group, toned.Of(node));
      }
    }
    ChooseOwnReadings();
  }

 private:
  static constexpr std::uint16_t kNoSound = 0xFFFF;

  struct Word {
    std::uint32_t node;
    std::uint32_t syllables;  // where they start in sounds_ or toned_
    std::uint32_t chars;      // where the folded characters start in chars_
    std::uint16_t length;
    double weight;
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

  static std::uint16_t Length(const TableEntry& entry) { return static_cast<std::uint16_t>(entry.chars.size()); }
  static std::uint64_t ToneKey(std::uint64_t charKey, int letters) {
    return charKey << 16 | static_cast<unsigned>(letters);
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
  // another source (乾杯 and 干杯 are one word).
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

  std::uint16_t CharSound(char32_t folded) const {
    const std::uint32_t node = CharNode(folded);
    return node == kNone ? kNoSound : charSound_[node];
  }

  // How often a character takes a sound, of all its uses; 1 when unknown.
  double Share(char32_t folded, std::uint16_t letters) const {
    const std::uint32_t node = CharNode(folded);
    const double total = node == kNone ? 0 : charTotal_[node];
    const auto found = charWeight_.find(ToneKey(node, letters));
    return total > 0 ? (found == charWeight_.end() ? 0 : found->second) / total : 1;
  }

  // The heaviest reading. A word listed with readings of equal weight is
  // judged by its characters: no reading that a character rarely takes; then
  // the reading that differs from its characters' own usual readings, since
  // the word is listed for it (便宜 pian yi, 长大 zhang da, 睡觉 shui jiao);
  // then the characters' more common readings; then the table's order.
  void ChooseWord(std::span<const std::uint32_t> group, std::span<const std::uint32_t> tonedGroup) {
    readings_.clear();
    for (const std::uint32_t i : group) Merge(readings_, words_[i], sounds_);
    const Word* best = &readings_.front();
    for (const Word& r : readings_)
      if (r.weight > best->weight) best = &r;
    if (best->length == 1) {
      charSound_[best->node] = sounds_[best->syllables];
      for (const Word& r : readings_) {
        charWeight_[ToneKey(r.node, sounds_[r.syllables])] = r.weight;
        charTotal_[r.node] += r.weight;
      }
    } else if (std::count_if(readings_.begin(), readings_.end(),
                             [&](const Word& r) { return r.weight == best->weight; }) > 1) {
      const auto score = [&](const Word& r) {
        bool common = true;
        int differing = 0;
        double shares = 0;
        const std::span<const std::uint16_t> syllables = Syllables(r, sounds_);
        for (std::size_t i = 0; i < r.length; ++i) {
          const char32_t c = chars_[r.chars + i];
          const double share = Share(c, syllables[i]);
          common = common && share >= kRareShare;
          differing += syllables[i] != CharSound(c);
          shares += share;
        }
        return std::make_tuple(common, differing, shares);
      };
      const Word* first = best;
      for (const Word& r : readings_)
        if (&r != first && r.weight == first->weight && score(r) > score(*best)) best = &r;
    }
    dict_.readingOf[best->node] = static_cast<std::uint32_t>(dict_.pool.size());
    AddToned(*best, tonedGroup);
  }

  // The usual tone of a character's sound, 0 when the table of tones lacks it.
  static int UsualTone(const std::unordered_map<std::uint64_t, ToneWeights>& tones, std::uint64_t key) {
    const auto found = tones.find(key);
    if (found == tones.end()) return 0;
    const ToneWeights& weights = found->second;
    return static_cast<int>(std::max_element(weights.begin() + 1, weights.end()) - weights.begin());
  }

  // Adds the chosen sounds with their tones to the pool: those of the
  // heaviest toned reading of the word with those sounds. Where readings of
  // equal weight differ in a tone, a neutral tone wins (朋友 peng you5), else
  // the character's usual tone; a word the table of tones lacks gets its
  // characters' usual tones. 一 and 不 keep their own tones, as written pinyin
  // does (一个 yi1 ge4).
  void AddToned(const Word& word, std::span<const std::uint32_t> tonedGroup) {
    const std::span<const std::uint16_t> sounds = Syllables(word, sounds_);
    options_.clear();
    for (const std::uint32_t i : tonedGroup) {
      const Word& t = tonedWords_[i];
      const auto sameSound = [](std::uint16_t toned, std::uint16_t sound) { return toned / kTones == sound; };
      if (std::ranges::equal(Syllables(t, toned_), sounds, sameSound)) Merge(options_, t, toned_);
    }
    double heaviest = 0;
    for (const Word& t : options_) heaviest = std::max(heaviest, t.weight);
    std::erase_if(options_, [&](const Word& t) { return t.weight < heaviest; });

    for (std::size_t i = 0; i < word.length; ++i) {
      const char32_t c = chars_[word.chars + i];
      int tone = options_.empty() ? 0 : toned_[options_.front().syllables + i] % kTones;
      if (options_.size() != 1) {
        std::array<bool, kTones> offered{};
        for (const Word& t : options_) offered[toned_[t.syllables + i] % kTones] = true;
        const int usual = UsualTone(charTones_, ToneKey(CharNode(c), sounds[i]));
        if (word.length > 1 && offered[5])
          tone = 5;
        else if (options_.empty() || offered[usual])
          tone = usual;
      }
      if (word.length > 1 && c == U'一' && (tone == 2 || tone == 4)) tone = 1;
      if (word.length > 1 && c == U'不' && tone == 2) tone = 4;
      dict_.pool.push_back(static_cast<std::uint16_t>(sounds[i] * kTones + tone));
    }
  }

  // Traditional characters whose own heaviest reading differs from that of
  // their Simplified form.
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
      int tone = UsualTone(ownTones_, ToneKey(best->c, best->letters));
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
  std::vector<OwnSound> own_;
  std::vector<Word> readings_, options_;  // of the word being chosen
  // By character node: its usual sound and the weight of all its sounds; by
  // node and sound, the weight of the sound.
  std::vector<std::uint16_t> charSound_;
  std::vector<double> charTotal_;
  std::unordered_map<std::uint64_t, double> charWeight_;
  std::unordered_map<std::uint64_t, ToneWeights> charTones_, ownTones_;  // by character node or Traditional character
};

void PinyinDictionary::Impl::Build(Impl& dict, const std::string& readingsPath, const std::string& tonesPath,
                                   const std::string& scriptFolder) {
  dict.fold = LoadFold(scriptFolder);
  // The two tables are read at once, on two cores where there are.
  std::future<ParsedTones> tones = std::async([&] { return ParseTones(tonesPath, dict.fold); });
  Builder builder(dict);
  builder.ReadSounds(readingsPath);
  builder.AddTones(tones.get());
  builder.Choose();
}

}  // namespace quenlo

#pragma once

// What the look-up of PinyinDictionary shares with its builder: the trie of
// words, the fold of Traditional characters, and the dictionary's own data.
// Only the two units of the dictionary include it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/chinese/PinyinDictionary.h"
#include "core/util/HugePageAllocator.h"
#include "core/util/ProbeTable.h"

namespace quenlo::pinyin {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr int kTones = 6;  // 0 unknown, 1 to 4, 5 neutral

// The children of every node of a trie of characters in one hash table
// whose slots hold a node, a character and the child in one word: a look-up
// costs one probe or so, one cache miss, and a node takes 8 bytes.
class CharTrie {
 public:
  static constexpr std::uint32_t kRoot = 0;
  // A node plus one takes 21 bits: far more nodes than a pinyin table needs.
  static constexpr std::uint32_t kMaxNodes = (std::uint32_t{1} << 21) - 1;

  CharTrie() : slots_(std::size_t{700} << 10) {}  // room for the usual tables without growing

  std::uint32_t Child(std::uint32_t node, char32_t c) const {
    const std::uint64_t key = Key(node, c);
    const std::uint64_t* slot = slots_.Find(key, [key](std::uint64_t s) { return KeyOf(s) == key; });
    return slot ? static_cast<std::uint32_t>(*slot & kChildMask) : kNone;
  }

  // The child, added when missing; kNone once the trie is full.
  std::uint32_t Insert(std::uint32_t node, char32_t c) {
    if (const std::uint32_t child = Child(node, c); child != kNone) return child;
    if (nodes_ == kMaxNodes) return kNone;
    const std::uint64_t key = Key(node, c);
    slots_.Put(key, key | nodes_, KeyOf);
    return nodes_++;
  }

  std::uint32_t NodeCount() const { return nodes_; }

 private:
  static constexpr std::uint64_t kChildMask = (std::uint64_t{1} << 22) - 1;

  // The node (plus one, so that no slot is zero) and the character (21 bits)
  // above the child's bits.
  static std::uint64_t Key(std::uint32_t node, char32_t c) {
    return (std::uint64_t{node + 1} << 21 | (c & 0x1FFFFF)) << 22;
  }
  static std::uint64_t KeyOf(std::uint64_t slot) { return slot & ~kChildMask; }

  ProbeTable<std::uint64_t> slots_;
  std::uint32_t nodes_ = 1;  // the root
};

// Traditional characters to their Simplified forms, so that a word and its
// characters share one entry in either form.
class CharFold {
 public:
  void Add(char32_t from, char32_t to) {
    if (from < bmp_.size())
      bmp_[from] = to;
    else
      others_[from] = to;
  }
  char32_t operator()(char32_t c) const {
    if (c < bmp_.size()) return bmp_[c] != 0 ? bmp_[c] : c;
    const auto found = others_.find(c);
    return found == others_.end() ? c : found->second;
  }

 private:
  std::vector<char32_t> bmp_ = std::vector<char32_t>(0x10000, 0);
  std::unordered_map<char32_t, char32_t> others_;
};

}  // namespace quenlo::pinyin

namespace quenlo {

struct PinyinDictionary::Impl {
  pinyin::CharFold fold;
  pinyin::CharTrie trie;
  std::vector<std::uint32_t> readingOf;  // by node: where its syllables start in pool, or kNone
  std::vector<std::uint16_t> lengthOf;   // by node: the number of its syllables
  // By node: how likely its word is, as the logarithm of its share of all
  // words; the cut whose words have the highest sum wins.
  std::vector<float> scoreOf;
  float unknownScore = 0;           // that of a character without a reading
  std::vector<std::uint16_t> pool;  // syllable ids: letters id * kTones + tone
  // Traditional characters that, alone, read otherwise than their Simplified
  // form (髮 fa4, 发 fa1); sorted.
  std::vector<std::pair<char32_t, std::uint16_t>> ownReadings;
  std::vector<std::string> letters;  // by letters id

  class Builder;
  // Fills the dictionary from the tables (PinyinDictionaryBuilder.cpp).
  static void Build(Impl& dict, const PinyinSources& sources);
};

}  // namespace quenlo

/*
 * Cuts a text into the sequence of words with the highest total score, by dynamic programming over
 * byte offsets on the trie, scores and readings that Impl::Build fills in; segments point into the
 * dictionary's arrays.
 */
#include "core/chinese/PinyinDictionary.h"

#include <algorithm>
#include <limits>

#include "core/chinese/PinyinDictionaryImpl.h"
#include "core/text/Utf8.h"

namespace quenlo {

using pinyin::CharTrie;
using pinyin::kNone;
using pinyin::kTones;

namespace {

// Words longer than this are never looked for.
constexpr std::size_t kLongestWord = 16;

}  // namespace

PinyinDictionary::PinyinDictionary(const PinyinSources& sources) : impl_(std::make_unique<Impl>()) {
  Impl::Build(*impl_, sources);
}

PinyinDictionary::~PinyinDictionary() = default;

void PinyinDictionary::Cut(std::string_view text, std::vector<PinyinSegment>& out) const {
  const Impl& d = *impl_;
  // The best cut of the text up to each character boundary: its score, and
  // the last word of it (where it starts, and its trie node).
  struct Best {
    float score = -std::numeric_limits<float>::infinity();
    std::size_t from = 0;
    std::uint32_t node = kNone;
  };
  std::vector<Best> best(text.size() + 1);
  best[0].score = 0;
  for (std::size_t start = 0; start < text.size();) {
    const Utf8Char first = DecodeChar(text, start);
    // A character without a reading stands alone.
    if (best[start + first.length].score < best[start].score + d.unknownScore)
      best[start + first.length] = {best[start].score + d.unknownScore, start, kNone};
    std::uint32_t node = CharTrie::kRoot;
    std::size_t end = start;
    for (std::size_t chars = 0; chars < kLongestWord && end < text.size(); ++chars) {
      const Utf8Char c = DecodeChar(text, end);
      // The trie is keyed by folded characters, so both script forms of a character reach one
      // node; a missing child ends the word.
      if ((node = d.trie.Child(node, d.fold(c.code))) == kNone) break;
      end += c.length;
      // A node that is only a prefix of longer words has no reading and is passed over.
      if (d.readingOf[node] == kNone) continue;
      const float score = best[start].score + d.scoreOf[node];
      if (score > best[end].score) best[end] = {score, start, node};
    }
    start += first.length;
  }
  // The words of the best cut, back to front.
  const std::size_t firstOut = out.size();
  for (std::size_t end = text.size(); end > 0;) {
    const Best& b = best[end];
    const std::size_t bytes = end - b.from;
    if (b.node == kNone) {
      out.push_back({bytes, {}});
    } else {
      const Utf8Char c = DecodeChar(text, b.from);
      // A lone character with an entry in the sorted ownReadings takes that reading instead of its
      // folded node's; tone id 0 makes lower_bound land on the character's first entry.
      const auto own = c.length == bytes ? std::lower_bound(d.ownReadings.begin(), d.ownReadings.end(),
                                                            std::make_pair(c.code, std::uint16_t{0}))
                                         : d.ownReadings.end();
      if (own != d.ownReadings.end() && own->first == c.code)
        out.push_back({bytes, {&own->second, 1}});
      else
        out.push_back({bytes, {d.pool.data() + d.readingOf[b.node], d.lengthOf[b.node]}});
    }
    end = b.from;
  }
  // Only the segments appended now are reversed, so what out held before stays in front.
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(firstOut), out.end());
}

std::size_t PinyinDictionary::SyllableCount() const { return impl_->letters.size() * kTones; }

// An id packs the letters index times kTones plus the tone, so division and remainder undo it.
PinyinSyllable PinyinDictionary::Syllable(std::uint16_t id) const { return {impl_->letters[id / kTones], id % kTones}; }

}  // namespace quenlo

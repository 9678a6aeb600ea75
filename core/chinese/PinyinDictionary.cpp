#include "core/chinese/PinyinDictionary.h"

#include <algorithm>

#include "core/chinese/PinyinDictionaryImpl.h"
#include "core/text/Utf8.h"

namespace quenlo {

using pinyin::CharTrie;
using pinyin::kNone;
using pinyin::kTones;

PinyinDictionary::PinyinDictionary(const std::string& readingsPath, const std::string& tonesPath,
                                   const std::string& scriptFolder)
    : impl_(std::make_unique<Impl>()) {
  Impl::Build(*impl_, readingsPath, tonesPath, scriptFolder);
}

PinyinDictionary::~PinyinDictionary() = default;

PinyinSegment PinyinDictionary::Segment(std::string_view text) const {
  const Impl& d = *impl_;
  const Utf8Char first = DecodeChar(text, 0);
  std::uint32_t node = CharTrie::kRoot, best = kNone;
  std::size_t bytes = 0, depth = 0, bestBytes = 0, bestDepth = 0;
  while (bytes < text.size() && static_cast<unsigned char>(text[bytes]) >= 0x80) {
    const Utf8Char c = DecodeChar(text, bytes);
    if ((node = d.trie.Child(node, d.fold(c.code))) == kNone) break;
    bytes += c.length;
    ++depth;
    if (d.readingOf[node] != kNone) {
      best = node;
      bestBytes = bytes;
      bestDepth = depth;
    }
  }
  if (best == kNone) return {first.length, {}};
  if (bestDepth == 1) {
    const auto own =
        std::lower_bound(d.ownReadings.begin(), d.ownReadings.end(), std::make_pair(first.code, std::uint16_t{0}));
    if (own != d.ownReadings.end() && own->first == first.code) return {bestBytes, {&own->second, 1}};
  }
  return {bestBytes, {d.pool.data() + d.readingOf[best], bestDepth}};
}

std::size_t PinyinDictionary::SyllableCount() const { return impl_->letters.size() * kTones; }

PinyinSyllable PinyinDictionary::Syllable(std::uint16_t id) const { return {impl_->letters[id / kTones], id % kTones}; }

}  // namespace quenlo

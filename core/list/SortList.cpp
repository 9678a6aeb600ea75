#include "core/list/SortList.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/IcuConverter.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// Turns a name into a sort key: a byte string whose plain unsigned byte
// comparison (shorter first on a common beginning) is the order of the sort.
// Each character of the name adds its own bytes, in order:
//   - an ASCII character: its byte, with a-z turned into A-Z;
//   - any other valid character: its GB18030 bytes (2 or 4 bytes, the first
//     0x81 or above, so after every ASCII character; GBK order among Chinese);
//   - a byte of no valid UTF-8 sequence: 0xFF, then the byte itself.
// GB18030 never uses the byte 0xFF and decodes without ambiguity from the
// start, so two keys first differ at the first byte of the same character in
// both: an invalid byte then sorts after every other character, and two
// invalid bytes by their own values.
class SortKeyEncoder {
 public:
  SortKeyEncoder() : converter_(OpenConverter("gb18030")) {
    // Every Unicode scalar value has a GB18030 form; were one refused, the
    // conversion fails loudly instead of substituting a character.
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    CheckIcu(status, "GB18030 converter set-up failed");
  }

  void Append(std::string& key, std::string_view text) {
    ForEachChar(text, [&](Utf8Char c, std::size_t pos) { AppendChar(key, text, c, pos); });
  }

  // The natural order's key: every run of ASCII digits, and the Chinese
  // numerals of 第…集 and its kin, become a number token; the rest is as in
  // Append. Names whose keys tie (equal numbers written differently) are
  // then told apart by their plain keys, after a zero byte that sorts before
  // anything a further character adds.
  void AppendNatural(std::string& key, std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
      if (IsAsciiDigit(text[pos])) {
        const std::size_t start = pos;
        while (pos < text.size() && IsAsciiDigit(text[pos])) ++pos;
        AppendNumber(key, text.substr(start, pos - start));
        continue;
      }
      const Utf8Char c = DecodeChar(text, pos);
      AppendChar(key, text, c, pos);
      pos += c.length;
      if (c.code == kOrdinalMark) pos = AppendChineseNumber(key, text, pos);
    }
    key.push_back('\0');
    Append(key, text);
  }

 private:
  static constexpr char32_t kOrdinalMark = U'第';

  static bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

  void AppendChar(std::string& key, std::string_view text, Utf8Char c, std::size_t pos) {
    if (c.code < 0x80) {
      key.push_back(AsciiUpper(text[pos]));
    } else if (c.code >= kInvalidByteBase) {
      key.push_back('\xFF');
      key.push_back(text[pos]);
    } else {
      AppendGb18030(key, c.code);
    }
  }

  // A number token: the byte of the digit zero, where digits sort, then how
  // many digits the number has without its leading zeros (two bytes, high
  // first), then those digits. So a longer number sorts after a shorter one,
  // and numbers of one length by their digits.
  static void AppendNumber(std::string& key, std::string_view digits) {
    const std::size_t zeros = std::min(digits.find_first_not_of('0'), digits.size());
    digits.remove_prefix(zeros);
    const std::size_t length = std::min<std::size_t>(digits.size(), 0xFFFF);
    key.push_back('0');
    key.push_back(static_cast<char>(length >> 8));
    key.push_back(static_cast<char>(length & 0xFF));
    key.append(digits.substr(0, length));
  }

  // After a 第 at pos: when Chinese numerals and then one of the words of
  // an episode or a part follow, appends their number token and returns
  // where the word starts; else returns pos.
  static std::size_t AppendChineseNumber(std::string& key, std::string_view text, std::size_t pos) {
    std::u32string numerals;
    std::size_t end = pos;
    for (Utf8Char c; end < text.size() && numerals.size() < kMaxNumerals; end += c.length) {
      c = DecodeChar(text, end);
      if (ChineseDigit(c.code) < 0 && ChineseUnit(c.code) == 0) break;
      numerals.push_back(c.code);
    }
    if (numerals.empty() || end >= text.size()) return pos;
    static constexpr std::u32string_view kCounted = U"集章话話季部期";
    if (kCounted.find(DecodeChar(text, end).code) == std::u32string_view::npos) return pos;
    AppendNumber(key, std::to_string(ChineseNumberValue(numerals)));
    return end;
  }

  // Enough numerals for every number below a hundred million.
  static constexpr std::size_t kMaxNumerals = 16;

  static int ChineseDigit(char32_t c) {
    static constexpr std::u32string_view kDigits = U"零一二三四五六七八九";
    if (c == U'〇') return 0;
    if (c == U'两') return 2;
    const std::size_t at = kDigits.find(c);
    return at == std::u32string_view::npos ? -1 : static_cast<int>(at);
  }

  static std::uint64_t ChineseUnit(char32_t c) {
    switch (c) {
      case U'十': return 10;
      case U'百': return 100;
      case U'千': return 1000;
      case U'万': return 10000;
      default: return 0;
    }
  }

  // 十一 is 11, 一百零五 105, 两千 2000, 三万五千 35000; numerals without a
  // unit are read digit by digit, as 一〇五 is 105.
  static std::uint64_t ChineseNumberValue(std::u32string_view numerals) {
    const bool units = std::any_of(numerals.begin(), numerals.end(), [](char32_t c) { return ChineseUnit(c) != 0; });
    std::uint64_t total = 0, section = 0;
    int digit = -1;  // the digit read and not yet multiplied by a unit
    for (const char32_t c : numerals) {
      const std::uint64_t unit = ChineseUnit(c);
      if (!units) {
        total = total * 10 + static_cast<std::uint64_t>(ChineseDigit(c));
      } else if (unit == 0) {
        digit = ChineseDigit(c);
      } else if (unit < 10000) {
        section += (digit < 0 ? 1 : static_cast<std::uint64_t>(digit)) * unit;
        digit = -1;
      } else {
        total += (section + static_cast<std::uint64_t>(std::max(digit, 0))) * unit;
        section = 0;
        digit = -1;
      }
    }
    return total + section + static_cast<std::uint64_t>(std::max(digit, 0));
  }

  struct Encoded {
    char bytes[4];
    std::uint8_t length;  // 0 while not converted yet
  };

  // Names use few distinct characters, so the converter runs once for each
  // distinct character of the basic plane, not once for each character.
  void AppendGb18030(std::string& key, char32_t code) {
    if (code >= 0x10000) {
      const Encoded e = Convert(code);
      key.append(e.bytes, e.length);
      return;
    }
    if (basicPlane_.empty()) basicPlane_.resize(0x10000);
    Encoded& e = basicPlane_[code];
    if (e.length == 0) e = Convert(code);
    key.append(e.bytes, e.length);
  }

  Encoded Convert(char32_t code) {
    UChar units[2];
    int32_t unitCount = 0;
    U16_APPEND_UNSAFE(units, unitCount, static_cast<UChar32>(code));
    Encoded e{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_fromUChars(converter_.get(), e.bytes, sizeof e.bytes, units, unitCount, &status);
    CheckIcu(status, "GB18030 conversion failed");
    e.length = static_cast<std::uint8_t>(written);
    return e;
  }

  Converter converter_;
  std::vector<Encoded> basicPlane_;  // by code point; filled as characters turn up
};

// One entry in the sort: its position and the first eight bytes of its key,
// which settle most comparisons without a look into the key buffer.
struct SortItem {
  std::uint64_t head;
  std::size_t pos;
};

std::uint64_t KeyHead(std::string_view key) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8 && i < key.size(); ++i)
    head |= std::uint64_t{static_cast<unsigned char>(key[i])} << (56 - 8 * i);
  return head;
}

}  // namespace

int CompareAsciiNoCase(std::string_view a, std::string_view b) {
  SortKeyEncoder encoder;
  std::string keyA, keyB;
  encoder.Append(keyA, a);
  encoder.Append(keyB, b);
  return keyA.compare(keyB);
}

class NameSorter::Impl {
 public:
  const std::vector<std::size_t>& Order(std::size_t count, const std::function<std::string_view(std::size_t)>& textAt,
                                        bool ascending, bool natural) {
    // All keys in one buffer, each computed once: position i's key ends at ends_[i].
    keys_.clear();
    ends_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      if (natural)
        encoder_.AppendNatural(keys_, textAt(i));
      else
        encoder_.Append(keys_, textAt(i));
      ends_[i] = keys_.size();
    }
    const auto key = [&](std::size_t i) {
      const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
      return std::string_view(keys_).substr(begin, ends_[i] - begin);
    };
    items_.resize(count);
    for (std::size_t i = 0; i < count; ++i) items_[i] = {KeyHead(key(i)), i};
    // A zero-padded head that is smaller means a smaller key; equal heads need
    // the whole keys. string_view compares its bytes as unsigned numbers.
    const auto less = [&](const SortItem& a, const SortItem& b) {
      return a.head != b.head ? a.head < b.head : key(a.pos) < key(b.pos);
    };
    if (ascending)
      std::stable_sort(items_.begin(), items_.end(), less);
    else
      std::stable_sort(items_.begin(), items_.end(), [&](const SortItem& a, const SortItem& b) { return less(b, a); });
    order_.resize(count);
    for (std::size_t i = 0; i < count; ++i) order_[i] = items_[i].pos;
    return order_;
  }

 private:
  SortKeyEncoder encoder_;
  std::string keys_;
  std::vector<std::size_t> ends_;
  std::vector<SortItem> items_;
  std::vector<std::size_t> order_;
};

NameSorter::NameSorter() : impl_(std::make_unique<Impl>()) {}
NameSorter::~NameSorter() = default;

const std::vector<std::size_t>& NameSorter::Order(std::size_t count,
                                                  const std::function<std::string_view(std::size_t)>& textAt,
                                                  bool ascending, bool natural) {
  return impl_->Order(count, textAt, ascending, natural);
}

std::vector<std::size_t> SortedOrder(std::size_t count, const std::function<std::string_view(std::size_t)>& textAt,
                                     bool ascending, bool natural) {
  NameSorter sorter;
  return sorter.Order(count, textAt, ascending, natural);
}

void SortList(RenameList& list, Column column, bool ascending, bool natural) {
  list.Reorder(SortedOrder(
      list.Count(), [&](std::size_t i) -> std::string_view { return EntryField(list.EntryAt(i), column); }, ascending,
      natural));
}

int CompareNatural(std::string_view a, std::string_view b) {
  SortKeyEncoder encoder;
  std::string keyA, keyB;
  encoder.AppendNatural(keyA, a);
  encoder.AppendNatural(keyB, b);
  return keyA.compare(keyB);
}

}  // namespace quenlo

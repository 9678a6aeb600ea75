/*
 * Decodes UTF-8 one character at a time with ICU's U8_NEXT. Each byte of an ill-formed sequence
 * becomes kInvalidByteBase plus that byte, so it stays a character of its own. IsValidUtf8 walks
 * the text with DecodeChar, and SimpleUpper leaves those invalid-byte codes unmapped.
 */
#include "core/text/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace quenlo {

Utf8Char DecodeChar(std::string_view text, std::size_t pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  // A byte below 0x80 is already a whole character, so ICU is not called for it.
  if (byte < 0x80) return {byte, 1};
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t i = static_cast<int32_t>(pos);
  const int32_t end = static_cast<int32_t>(text.size());
  UChar32 c = 0;
  U8_NEXT(s, i, end, c);
  // An ill-formed sequence yields only its first byte; the next byte starts
  // the next character.
  if (c < 0) return {kInvalidByteBase + byte, 1};
  // U8_NEXT has moved i past the whole sequence: a three-byte character at pos 5 leaves i at 8,
  // giving length 3.
  return {static_cast<char32_t>(c), static_cast<std::size_t>(i) - pos};
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeChar(text, pos);
    if (c.code >= kInvalidByteBase) return false;
    pos += c.length;
  }
  return true;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char32_t SimpleUpper(char32_t code) {
  return code >= kInvalidByteBase ? code : static_cast<char32_t>(u_toupper(static_cast<UChar32>(code)));
}

}  // namespace quenlo

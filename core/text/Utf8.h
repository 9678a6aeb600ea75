#pragma once

#include <cstddef>
#include <string_view>

namespace quenlo {

// Names are UTF-8 bytes that may hold bytes of no valid sequence. Such a byte
// is one character of its own; it gets a code above the Unicode range, so it
// equals only the same byte and no case mapping touches it.
inline constexpr char32_t kInvalidByteBase = 0x110000;

struct Utf8Char {
  char32_t code;       // the code point, or kInvalidByteBase + the byte
  std::size_t length;  // bytes of the character: 1 to 4
};

// The character that starts at pos (pos < text.size()).
Utf8Char DecodeChar(std::string_view text, std::size_t pos);

// Calls onChar(character, pos) for each character of text in order, pos being
// the byte position where it starts. ASCII, the bulk of most names, is passed
// on without a call into the decoder.
template <class OnChar>
void ForEachChar(std::string_view text, OnChar&& onChar) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    const Utf8Char c = byte < 0x80 ? Utf8Char{byte, 1} : DecodeChar(text, pos);
    onChar(c, pos);
    pos += c.length;
  }
}

// True when every byte of text belongs to a valid UTF-8 sequence.
bool IsValidUtf8(std::string_view text);
// True when every byte of text is below 0x80: each is a whole character.
bool IsAscii(std::string_view text);

// The locale-independent simple upper-case mapping: one character to exactly
// one character (Unicode simple case mapping). Invalid bytes stay as they are.
char32_t SimpleUpper(char32_t code);

// Appends the UTF-8 form of a code point, or the invalid byte itself.
template <class String>
void AppendChar(String& out, char32_t code);

}  // namespace quenlo

#include "core/text/Utf8.inl"

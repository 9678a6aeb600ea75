#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace quenlo {

// Eight or four bytes from p as a number, the first byte lowest on any
// machine: for looking at several bytes of a text in one step.
inline std::uint64_t LoadBytes64(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

inline std::uint64_t LoadBytes32(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

// Names are the file system's own bytes (UTF-8 on Linux). Every byte below 0x80
// is a whole character there, and no byte of a multi-byte sequence or of an
// invalid sequence is below 0x80, so searching for an ASCII byte such as '/',
// '.', '|' or a blank never cuts a character.

inline constexpr char kPathSeparator = '/';

// True for the characters that trimming removes: codes 0 to 32.
inline constexpr bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// The text without the characters of codes 0 to 32 at either end; everything
// else (the ideographic blank included) stays.
std::string_view Trim(std::string_view text);

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1.
inline constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text with every "%" and two hexadecimal digits turned into the byte they
// stand for; nothing when a "%" is not followed by two such digits.
std::optional<std::string> PercentDecoded(std::string_view text);

// A folder's path as the program keeps folders: ending with the separator.
inline std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

// The last component of a path: what follows its last separator.
inline std::string_view FinalComponent(std::string_view path) { return path.substr(path.rfind(kPathSeparator) + 1); }

inline constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace quenlo

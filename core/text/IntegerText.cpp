#include "core/text/IntegerText.h"

#include <charconv>

#include "core/text/Text.h"

namespace quenlo {

namespace {

constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Strips a hexadecimal marker from the front of digits; false when there is none.
bool TakeHexMarker(std::string_view& digits) {
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    return true;
  }
  if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X')) {
    digits.remove_prefix(1);
    return true;
  }
  return false;
}

// The 32-bit pattern of one or more hexadecimal digits, at most eight of them
// significant.
std::optional<std::uint32_t> ReadHexPattern(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t pattern = 0;
  int significant = 0;
  for (const char c : digits) {
    const int value = HexDigitValue(c);
    if (value < 0) return std::nullopt;
    if (significant > 0 || value != 0) ++significant;
    if (significant > 8) return std::nullopt;
    pattern = pattern << 4 | static_cast<std::uint32_t>(value);
  }
  return pattern;
}

// The magnitude of one or more decimal digits, refused once it exceeds the
// largest magnitude a signed 32-bit value can have (2147483648).
std::optional<std::uint32_t> ReadDecimalMagnitude(std::string_view digits) {
  constexpr std::uint64_t kLargest = std::uint64_t{1} << 31;
  if (digits.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (const char c : digits) {
    if (!IsDecimalDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (magnitude > kLargest) return std::nullopt;
  }
  return static_cast<std::uint32_t>(magnitude);
}

}  // namespace

std::optional<std::int32_t> ReadIntegerText(std::string_view text) {
  std::string_view rest = Trim(text);
  const bool negative = !rest.empty() && rest.front() == '-';
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);

  if (TakeHexMarker(rest)) {
    const std::optional<std::uint32_t> pattern = ReadHexPattern(rest);
    if (!pattern) return std::nullopt;
    // Unsigned arithmetic wraps, and the conversion to the signed type keeps
    // the bits, so -$80000000 stays -2147483648 without overflow.
    return static_cast<std::int32_t>(negative ? 0u - *pattern : *pattern);
  }

  const std::optional<std::uint32_t> magnitude = ReadDecimalMagnitude(rest);
  if (!magnitude) return std::nullopt;
  if (negative) return static_cast<std::int32_t>(0u - *magnitude);
  if (*magnitude > 2147483647u) return std::nullopt;
  return static_cast<std::int32_t>(*magnitude);
}

void AppendPaddedNumber(std::string& out, std::int32_t number, std::int32_t digits) {
  // The magnitude in unsigned arithmetic, so that -2147483648 has one too.
  const std::uint32_t bits = static_cast<std::uint32_t>(number);
  const std::uint32_t magnitude = number < 0 ? 0u - bits : bits;
  constexpr std::size_t kMaxDigits = 10;  // every digit of a 32-bit magnitude
  char buffer[kMaxDigits];
  const auto length = static_cast<std::size_t>(std::to_chars(buffer, buffer + kMaxDigits, magnitude).ptr - buffer);
  if (number < 0) out.push_back('-');
  const std::size_t wanted = digits > 0 ? static_cast<std::size_t>(digits) : 0;
  if (wanted > length) out.append(wanted - length, '0');
  out.append(buffer, length);
}

}  // namespace quenlo

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenlo {

// Reads a typed integer: the text trimmed of codes 0 to 32 at both ends, then
// at most one sign (+ or -), then either decimal digits whose signed value lies
// in the 32-bit range, or a hexadecimal marker ($, x, X, 0x, 0X) with
// hexadecimal digits of which at most eight are significant. A hexadecimal
// number is a 32-bit pattern taken as a signed value, so $FFFFFFFF is -1, and a
// minus sign negates it in two's complement. Anything else is refused.
std::optional<std::int32_t> ReadIntegerText(std::string_view text);

// Appends the decimal form of number with at least digits digits, a minus
// sign in front of the zeros; the plain form is the padded form with one
// digit.
void AppendPaddedNumber(std::string& out, std::int32_t number, std::int32_t digits);

}  // namespace quenlo

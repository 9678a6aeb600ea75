/*
 * Checks quenlo::ReadIntegerText against one table of inputs, each either read to a 32-bit value
 * or refused. Every row goes through the same parameterized test, which compares the returned
 * optional with the expected one. Decimal text must fit the signed range after an optional sign.
 * Text after a `$`, `x`, `X`, `0x` or `0X` marker is hexadecimal: it is read as a 32-bit pattern,
 * so `$FFFFFFFF` gives -1, and a leading minus then negates it with wraparound. Surrounding blanks
 * and control characters are trimmed, but a blank inside the number is refused.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "core/text/IntegerText.h"

namespace {

// One row of the table; the label doubles as the test's name.
struct IntegerCase {
  const char* label;
  const char* text;
  std::optional<std::int32_t> value;  // nullopt: refused
};

// GoogleTest prints a parameter with this overload in failure messages, so a failing row shows its
// label instead of raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.label; }

constexpr std::nullopt_t kRefused = std::nullopt;

// Hex rows show the wrap rule: `-$FFFFFFFF` is -(-1) = 1, and `-$80000000` negates INT_MIN back to
// INT_MIN. Leading hex zeros do not count toward the eight significant digits, so
// `$000000000000FFFFFFFF` is still -1 while `$100000000` is refused.
const IntegerCase kIntegerCases[] = {
    {"plain", "42", 42},
    {"plus_sign", "+42", 42},
    {"minus_sign", "-42", -42},
    {"blanks_and_controls_around", " \t\x01 12\r\n ", 12},
    {"leading_zeros", "007", 7},
    {"many_leading_zeros", "000000000000000000000012", 12},
    {"minus_zero", "-0", 0},
    {"largest", "2147483647", INT_MAX},
    {"smallest", "-2147483648", INT_MIN},
    {"just_above_largest", "2147483648", kRefused},
    {"just_below_smallest", "-2147483649", kRefused},
    {"twenty_digits", "99999999999999999999", kRefused},
    {"dollar_marker", "$10", 16},
    {"x_marker", "x10", 16},
    {"capital_x_marker", "X1f", 31},
    {"zero_x_marker", "0x10", 16},
    {"zero_capital_x_marker", "0XaB", 171},
    {"hex_with_blanks_around", " $10 ", 16},
    {"hex_all_ones_is_minus_one", "$FFFFFFFF", -1},
    {"hex_top_bit_is_smallest", "$80000000", INT_MIN},
    {"minus_hex_smallest_wraps_to_itself", "-$80000000", INT_MIN},
    {"minus_hex_all_ones", "-$FFFFFFFF", 1},
    {"minus_hex", "-x10", -16},
    {"plus_hex_largest", "+0x7fffffff", INT_MAX},
    {"hex_zero", "0x0", 0},
    {"leading_hex_zeros_do_not_count", "$000000000000FFFFFFFF", -1},
    {"nine_significant_hex_digits", "$100000000", kRefused},
    {"empty", "", kRefused},
    {"only_blanks", "  \t ", kRefused},
    {"bare_minus", "-", kRefused},
    {"bare_plus", "+", kRefused},
    {"bare_dollar", "$", kRefused},
    {"bare_x", "x", kRefused},
    {"bare_zero_x", "0x", kRefused},
    {"sign_and_bare_marker", "-$", kRefused},
    {"two_signs", "--1", kRefused},
    {"plus_then_minus", "+-1", kRefused},
    {"sign_after_marker", "$-1", kRefused},
    {"two_markers", "0x$1", kRefused},
    {"blank_after_sign", "- 1", kRefused},
    {"inner_blank", "1 2", kRefused},
    {"inner_blank_in_hex", "$1 2", kRefused},
    {"trailing_letter", "12a", kRefused},
    {"hex_digits_without_marker", "ff", kRefused},
    {"non_hex_letter_after_marker", "$1g", kRefused},
    {"decimal_point", "1.0", kRefused},
    {"full_width_digits", "\xEF\xBC\x91\xEF\xBC\x92", kRefused},
    {"ideographic_blank_around_is_kept",
     "\xE3\x80\x80"
     "12"
     "\xE3\x80\x80",
     kRefused},
    {"delete_is_not_trimmed", "12\x7f", kRefused},
};

class ReadIntegerTextTest : public testing::TestWithParam<IntegerCase> {};

// The optionals are compared whole, so a refused row fails if any value comes back, and a value
// row fails on nullopt.
TEST_P(ReadIntegerTextTest, ReadsOrRefuses) {
  const IntegerCase& c = GetParam();
  EXPECT_EQ(quenlo::ReadIntegerText(c.text), c.value);
}

// Each label becomes a test name, so labels must be unique and use only letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, ReadIntegerTextTest, testing::ValuesIn(kIntegerCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "core/text/TextDecoding.h"

using namespace quenlo;

namespace {

const std::string kText = "第一集\r\nA";  // 第一集 CR LF A

struct DecodeCase {
  const char* label;
  std::string bytes;
  TextEncoding encoding;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.label; }

const DecodeCase kDecodeCases[] = {
    {"utf8", kText, TextEncoding::Utf8},
    {"utf8_with_bom", "\xEF\xBB\xBF" + kText, TextEncoding::Utf8WithBom},
    {"utf16_le", std::string("\xFF\xFE\x2C\x7B\x00\x4E\xC6\x96\r\0\n\0A\0", 14), TextEncoding::Utf16Le},
    {"utf16_be", std::string("\xFE\xFF\x7B\x2C\x4E\x00\x96\xC6\0\r\0\n\0A", 14), TextEncoding::Utf16Be},
    {"gbk", "\xB5\xDA\xD2\xBB\xBC\xAF\r\nA", TextEncoding::Gbk},
};

class DecodeTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextTest, DetectsTheEncodingAndDecodesToUtf8) {
  TextFault fault{};
  const auto decoded = DecodeText(GetParam().bytes, fault);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(fault, TextFault::None);
  EXPECT_EQ(decoded->encoding, GetParam().encoding);
  EXPECT_EQ(decoded->text, kText);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeTextTest, testing::ValuesIn(kDecodeCases));

TEST(DecodeTextTest, RefusesBinaryAndBrokenText) {
  const std::pair<std::string, TextFault> cases[] = {
      {std::string("PK\x03\x04\0\0", 6), TextFault::Binary},  // a zip archive
      {"a\x1B[1mb", TextFault::Binary},                       // an escape sequence
      {std::string("\xFF\xFE"
                   "a\0\0\0",
                   6),
       TextFault::Binary},  // a NUL character in UTF-16
      {"\xFF\xFE"
       "a",
       TextFault::Unreadable},  // an odd count of UTF-16 bytes
      {std::string("\xFF\xFE\x00\xD8"
                   "a\0",
                   6),
       TextFault::Unreadable},            // a lone surrogate
      {"ab\xFF", TextFault::Unreadable},  // neither UTF-8 nor GBK
  };
  for (const auto& [bytes, expected] : cases) {
    TextFault fault = TextFault::None;
    EXPECT_FALSE(DecodeText(bytes, fault));
    EXPECT_EQ(fault, expected) << testing::PrintToString(bytes);
  }
}

// Names on Linux may hold bytes of no valid UTF-8; after a mark they stay.
TEST(DecodeTextTest, KeepsInvalidBytesAfterAUtf8Mark) {
  TextFault fault{};
  const auto decoded = DecodeText(
      "\xEF\xBB\xBF"
      "a\x80"
      "b",
      fault);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->text,
            "a\x80"
            "b");
}

}  // namespace

/*
 * Checks the UTF-8 helpers: DecodeChar splits text into characters, SimpleUpper maps one code to
 * one code, and AppendChar writes codes back. Every byte of an ill-formed sequence decodes alone
 * to kInvalidByteBase plus the byte's value. AppendChar turns such a code back into that byte, so
 * decoding and re-encoding any byte string gives it back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/Utf8.h"

using namespace quenlo;

namespace {

// Steps through the text by each decoded character's length, so the loop ends only if DecodeChar
// never returns a length of zero.
std::vector<Utf8Char> Chars(std::string_view text) {
  std::vector<Utf8Char> chars;
  for (std::size_t pos = 0; pos < text.size(); pos += chars.back().length) chars.push_back(DecodeChar(text, pos));
  return chars;
}

TEST(Utf8Test, ValidSequencesAreOneCharacterEach) {
  const auto chars = Chars("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");  // a é 中 😀
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_EQ(chars[0].code, U'a');
  EXPECT_EQ(chars[1].code, U'é');
  EXPECT_EQ(chars[2].code, U'中');
  EXPECT_EQ(chars[2].length, 3u);
  EXPECT_EQ(chars[3].code, U'\U0001F600');
}

// A cut, overlong or surrogate sequence is not taken as one character; each of its bytes becomes
// an invalid-byte code of length one.
TEST(Utf8Test, EveryByteOfAnIllFormedSequenceIsACharacterOfItsOwn) {
  // A lone continuation byte, a cut three-byte sequence before 'a', an
  // overlong slash and an encoded surrogate.
  const std::string text =
      "\x80"
      "\xE4\xB8"
      "a"
      "\xC0\xAF"
      "\xED\xA0\x80";
  const auto chars = Chars(text);
  // Because every piece has length one, the count of characters must equal the count of bytes.
  ASSERT_EQ(chars.size(), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(chars[i].length, 1u) << i;
    // The 'a' in the middle decodes to itself, not to an invalid-byte code, so only the other
    // bytes are checked against the base.
    if (text[i] != 'a') {
      EXPECT_EQ(chars[i].code, kInvalidByteBase + static_cast<unsigned char>(text[i])) << i;
    }
  }
}

TEST(Utf8Test, SimpleUpperMapsOneCharacterToOne) {
  EXPECT_EQ(SimpleUpper(U'a'), U'A');
  EXPECT_EQ(SimpleUpper(U'ß'), U'ß');  // no single upper-case character
  EXPECT_EQ(SimpleUpper(U'α'), U'Α');
  EXPECT_EQ(SimpleUpper(U'ж'), U'Ж');
  EXPECT_EQ(SimpleUpper(U'ａ'), U'Ａ');
  EXPECT_EQ(SimpleUpper(U'中'), U'中');
  // An invalid-byte code is not a letter and comes back unchanged.
  EXPECT_EQ(SimpleUpper(kInvalidByteBase + 0xE1), kInvalidByteBase + 0xE1);
}

TEST(Utf8Test, AppendCharWritesBackWhatWasDecoded) {
  // The final 0xFF is no valid UTF-8, so the round trip also shows an invalid-byte code written
  // back as its single raw byte.
  const std::string text = "x\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xFF";
  std::string out;
  for (const Utf8Char& c : Chars(text)) AppendChar(out, c.code);
  EXPECT_EQ(out, text);
}

}  // namespace

/*
 * Checks that the case rule changes only the ASCII letters A to Z and a to z, and that applying it
 * to a list rewrites only the planned names.
 */
#include <gtest/gtest.h>

#include "core/rules/LetterCase.h"

using namespace quenlo;

namespace {

TEST(LetterCaseTest, OnlyTheAsciiLettersChange) {
  // Chinese, digits, full-width, accented, Greek letters and an invalid byte stay.
  const std::string mixed = "Photo 01 照片 ａＢ éÉ αΑ ı \xFF";
  EXPECT_EQ(AsciiUpperCase(mixed), "PHOTO 01 照片 ａＢ éÉ αΑ ı \xFF");
  EXPECT_EQ(AsciiLowerCase(mixed), "photo 01 照片 ａＢ éÉ αΑ ı \xFF");
  // The neighbours of each letter range, @ [ ` {, stay, so the bounds are exact.
  EXPECT_EQ(AsciiUpperCase("az@[`{AZ"), "AZ@[`{AZ");
  EXPECT_EQ(AsciiLowerCase("az@[`{AZ"), "az@[`{az");
}

TEST(LetterCaseTest, ApplyChangesThePlannedNamesOnly) {
  RenameList list;
  list.AddFiles({"/Pics/Photo 01.JPG", "/Pics/Ärger.txt"});
  list.EntryAt(0).Status = "失败";
  ApplyLetterCase(list, {false});
  EXPECT_EQ(list.EntryAt(0).NewName, "photo 01");
  EXPECT_EQ(list.EntryAt(0).NewExt, ".JPG");
  EXPECT_EQ(list.EntryAt(0).OldName, "Photo 01");
  EXPECT_EQ(list.EntryAt(0).Status, "失败");
  EXPECT_EQ(list.EntryAt(0).Location.str(), "/Pics/");
  EXPECT_EQ(list.EntryAt(1).NewName, "Ärger");
  ApplyLetterCase(list, {true});
  EXPECT_EQ(list.EntryAt(0).NewName, "PHOTO 01");
  // Only the ASCII letters rise; Ä stays as it was.
  EXPECT_EQ(list.EntryAt(1).NewName, "ÄRGER");
}

}  // namespace

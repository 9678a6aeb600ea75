/*
 * Checks that a typed file name is split at its last dot into name and extension and written only
 * to the chosen entry, and that resetting restores every planned name from the old one while
 * keeping status.
 */
#include <gtest/gtest.h>

#include "core/rules/ManualName.h"

using namespace quenlo;

namespace {

struct TypedCase {
  const char* label;
  const char* typed;
  const char* name;
  const char* ext;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.label; }

// A typed text holding a separator, or one that is only . or .., gives no file name, so the entry
// keeps "planned" and ".p"; "..." is a valid name and splits into ".." and ".".
const TypedCase kTypedCases[] = {
    {"plain", "trip_001.jpg", "trip_001", ".jpg"},
    {"no_dot", "README", "README", ""},
    {"leading_dot_only", ".profile", "", ".profile"},
    {"trailing_dot", "name.", "name", "."},
    {"several_dots", "archive.tar.gz", "archive.tar", ".gz"},
    // No file name: the entry keeps its planned name.
    {"separator_after_last_dot", "a.b/c", "planned", ".p"},
    {"separator_before_last_dot", "sub/c.txt", "planned", ".p"},
    {"leading_parent_folder", "../c.txt", "planned", ".p"},
    {"dot", ".", "planned", ".p"},
    {"dot_dot", "..", "planned", ".p"},
    {"three_dots_are_a_name", "...", "..", "."},
    {"colon_is_a_name_character", "a.b:c", "a", ".b:c"},
    {"chinese", "旅行.2010.照片", "旅行.2010", ".照片"},
};

class ApplyManualNameTest : public testing::TestWithParam<TypedCase> {};

TEST_P(ApplyManualNameTest, SplitsTheTypedNameAtItsLastDot) {
  const TypedCase& c = GetParam();
  RenameList list;
  // Two equal entries let the test show that the first, not chosen, keeps its planned name.
  for (int i = 0; i < 2; ++i) list.Append({"old", ".o", "planned", ".p", "失败", SharedText("/f/")});
  ApplyManualName(list, {1, c.typed});
  EXPECT_EQ(list.EntryAt(0).NewName + list.EntryAt(0).NewExt, "planned.p");  // only the entry named
  const RenameEntry& entry = list.EntryAt(1);
  EXPECT_EQ(entry.NewName, c.name);
  EXPECT_EQ(entry.NewExt, c.ext);
  EXPECT_EQ(entry.OldName, "old");
  EXPECT_EQ(entry.OldExt, ".o");
  EXPECT_EQ(entry.Status, "失败");
  EXPECT_EQ(entry.Location.str(), "/f/");
}

INSTANTIATE_TEST_SUITE_P(Table, ApplyManualNameTest, testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ResetNewNamesTest, RestoresThePlannedNamesAndKeepsStatus) {
  RenameList list;
  ResetNewNames(list);  // an empty list: nothing to do
  // AddFiles splits each path, so a.jpg gives "a" and ".jpg", and b gives no extension; those are
  // the names a reset must restore.
  list.AddFiles({"/p/a.jpg", "/p/b"});
  for (std::size_t i = 0; i < list.Count(); ++i) {
    list.EntryAt(i).NewName = "new";
    list.EntryAt(i).NewExt = ".new";
    list.EntryAt(i).Status = "失败";
  }
  ResetNewNames(list);
  EXPECT_EQ(list.EntryAt(0).NewName, "a");
  EXPECT_EQ(list.EntryAt(0).NewExt, ".jpg");
  EXPECT_EQ(list.EntryAt(1).NewName, "b");
  EXPECT_EQ(list.EntryAt(1).NewExt, "");
  EXPECT_EQ(list.EntryAt(1).Status, "失败");
}

}  // namespace

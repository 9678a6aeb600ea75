/*
 * Checks how a RenameList's old extensions are gathered and filtered: DistinctExtensions folds
 * case and keeps the first entry's spelling, while KeepOnlyExtension drops non-matching entries
 * but keeps order and selection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/list/ExtensionFilter.h"
#include "core/list/RenameList.h"
#include "support/ListFields.h"

using namespace quenlo;

namespace {

TEST(DistinctExtensionsTest, EachExtensionOnceAsItsFirstEntryWritesIt) {
  RenameList list;
  list.AddFiles({"/a/1.txt", "/a/2.TXT", "/a/3.doc", "/a/4", "/a/5.Txt", "/a/6", "/a/7.DOC"});
  // Files 4 and 6 have no extension, so "" comes third, after .txt (first at file 1) and .doc
  // (first at file 3).
  EXPECT_EQ(DistinctExtensions(list), (std::vector<std::string>{".txt", ".doc", ""}));
}

TEST(DistinctExtensionsTest, LettersBeyondAsciiFoldByTheSimpleMapping) {
  RenameList list;
  // .ÄŒ and .äœ fold together; full-width Ａ and ａ too; a byte of no valid
  // sequence equals only itself.
  list.AddFiles({"/a/1.\xC3\x84\xC5\x92", "/a/2.\xC3\xA4\xC5\x93", "/a/3.\xEF\xBC\xA1", "/a/4.\xEF\xBD\x81",
                 "/a/5.\x80", "/a/6.\x81", "/a/7.\x80"});
  EXPECT_EQ(DistinctExtensions(list),
            (std::vector<std::string>{".\xC3\x84\xC5\x92", ".\xEF\xBC\xA1", ".\x80", ".\x81"}));
}

TEST(DistinctExtensionsTest, EmptyListHasNone) {
  RenameList list;
  EXPECT_TRUE(DistinctExtensions(list).empty());
}

TEST(KeepOnlyExtensionTest, KeepsExactOldExtensionsInOrderWithTheirSelection) {
  RenameList list;
  list.AddFiles({"/a/1.txt", "/a/2.TXT", "/a/3.doc", "/a/4.txt", "/a/5", "/a/6.txt"});
  // The planned extension plays no part.
  list.EntryAt(0).NewExt = ".doc";
  list.EntryAt(2).NewExt = ".txt";
  list.SetSelected(2, true);
  list.SetSelected(3, true);
  KeepOnlyExtension(list, ".txt");
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"1", "4", "6"}));
  // Entry 3 (4.txt) was selected and stays, now at index 1; entry 2 (3.doc) was selected but
  // removed, so one selection remains.
  EXPECT_EQ(list.SelectedCount(), 1u);
  EXPECT_TRUE(list.IsSelected(1));
  EXPECT_FALSE(list.IsListed("/a/2.TXT"));
  EXPECT_TRUE(list.IsListed("/a/6.txt"));
}

TEST(KeepOnlyExtensionTest, TheEmptyExtensionKeepsOnlyFilesWithoutOne) {
  RenameList list;
  list.AddFiles({"/a/1.txt", "/a/README", "/a/2.", "/a/Makefile"});
  KeepOnlyExtension(list, "");
  // The trailing dot of "2." gives it a non-empty old extension, so it is dropped along with
  // 1.txt.
  EXPECT_EQ(Fields(list, Column::OldName), (std::vector<std::string>{"README", "Makefile"}));
}

}  // namespace

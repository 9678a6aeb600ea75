/*
 * Tests SplitFilePath, which cuts a path after its last "/" and cuts the name before its last ".".
 * Also tests RenameList, which holds entries with old and new names and extensions, a shared
 * Location, a status and a selection flag, and keeps an index of old full paths so that a path
 * already listed is skipped. The tests follow that index and the selection through adding,
 * appending, relocating, removing, reordering and clearing. The tests compare whole lists in
 * order.
 */
#include <gtest/gtest.h>

#include "core/list/RenameList.h"

using quenlo::PathInFolder;
using quenlo::RenameEntry;
using quenlo::RenameList;
using quenlo::SharedText;
using quenlo::SplitFilePath;

namespace {

// One row: a path and the folder, name and extension SplitFilePath must cut it into.
struct SplitCase {
  const char* label;
  const char* path;
  const char* folder;
  const char* name;
  const char* ext;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

// Worked: "/a/archive.tar.gz" gives folder "/a/" (up to and including the last "/"), name
// "archive.tar" and extension ".gz" (from the last dot). A dot in the folder part never starts the
// extension. With no "/" the folder is empty. A colon is an ordinary name character, and invalid
// bytes are kept as they are.
const SplitCase kSplitCases[] = {
    {"plain", "/photos/IMG_001.jpg", "/photos/", "IMG_001", ".jpg"},
    {"several_dots", "/a/archive.tar.gz", "/a/", "archive.tar", ".gz"},
    {"leading_dot_only", "/home/u/.profile", "/home/u/", "", ".profile"},
    {"trailing_dot", "/a/name.", "/a/", "name", "."},
    {"no_dot", "/a/README", "/a/", "README", ""},
    {"dot_in_folder", "/a.b/c/file", "/a.b/c/", "file", ""},
    {"no_separator", "file.txt", "", "file", ".txt"},
    {"colon_is_a_name_character", "/a/c:d.txt", "/a/", "c:d", ".txt"},
    {"colon_no_separator", "c:file", "", "c:file", ""},
    {"chinese", "/照片/旅行.2010.JPG", "/照片/", "旅行.2010", ".JPG"},
    {"invalid_bytes_kept", "/a/\xff\xfe.\x80", "/a/", "\xff\xfe", ".\x80"},
    {"empty", "", "", "", ""},
};

class SplitFilePathTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitFilePathTest, SplitsIntoFolderNameAndExtension) {
  const SplitCase& c = GetParam();
  const quenlo::SplitPath parts = SplitFilePath(c.path);
  EXPECT_EQ(parts.Folder, c.folder);
  EXPECT_EQ(parts.Name, c.name);
  EXPECT_EQ(parts.Ext, c.ext);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitFilePathTest, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Collects each entry's old full path in list order, so a comparison checks both order and
// repeats.
std::vector<std::string> OldPaths(const RenameList& list) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < list.Count(); ++i) paths.push_back(list.EntryAt(i).OldFullPath());
  return paths;
}

// A new entry's new name and extension start as copies of the old ones, so its new path equals its
// old path until it is edited.
TEST(RenameListTest, AddFilesFillsEveryFieldOfANewEntry) {
  RenameList list;
  list.AddFiles({"/photos/IMG_001.jpg"});
  ASSERT_EQ(list.Count(), 1u);
  const quenlo::RenameEntry& e = list.EntryAt(0);
  EXPECT_EQ(e.OldName, "IMG_001");
  EXPECT_EQ(e.OldExt, ".jpg");
  EXPECT_EQ(e.NewName, "IMG_001");
  EXPECT_EQ(e.NewExt, ".jpg");
  EXPECT_EQ(e.Status, "");
  EXPECT_EQ(e.Location.str(), "/photos/");
  EXPECT_EQ(e.NewFullPath(), "/photos/IMG_001.jpg");
  EXPECT_FALSE(list.IsSelected(0));
}

// A folder's whole last component is its name, so the dot in "Album.2020" stays in the name. The
// third pair repeats the first and is skipped, which leaves 2 entries.
TEST(RenameListTest, AFolderIsListedByItsWholeNameWithoutAnExtension) {
  RenameList list;
  list.AddPaths({{"/music/Album.2020", true}, {"/music/Album.2020/01.flac", false}, {"/music/Album.2020", true}});
  ASSERT_EQ(list.Count(), 2u);
  const quenlo::RenameEntry& folder = list.EntryAt(0);
  EXPECT_TRUE(folder.IsFolder);
  EXPECT_EQ(std::vector<std::string>({folder.OldName, folder.OldExt, folder.NewName, folder.NewExt}),
            std::vector<std::string>({"Album.2020", "", "Album.2020", ""}));
  EXPECT_EQ(folder.Location.str(), "/music/");
  EXPECT_EQ(folder.OldFullPath(), "/music/Album.2020");
  const quenlo::RenameEntry& file = list.EntryAt(1);
  EXPECT_FALSE(file.IsFolder);
  EXPECT_EQ(file.OldName + "|" + file.OldExt, "01|.flac");
  EXPECT_EQ(file.Location.str(), "/music/Album.2020/");
}

// A new Location is a new path: the duplicate rule follows it.
TEST(RenameListTest, RelocatedEntriesAreListedUnderTheirNewPath) {
  RenameList list;
  list.AddFiles({"/a/F/x.txt", "/a/F/y.txt", "/a/G/z.txt"});
  const quenlo::SharedText moved("/a/F2/");
  // The function gives the new Location for an entry, or nullptr to leave the entry where it is;
  // the index must then find the moved paths and no longer find the old ones.
  list.RelocateWhere([&](const quenlo::RenameEntry& e) { return e.Location.str() == "/a/F/" ? &moved : nullptr; });
  EXPECT_EQ(OldPaths(list), (std::vector<std::string>{"/a/F2/x.txt", "/a/F2/y.txt", "/a/G/z.txt"}));
  EXPECT_TRUE(list.IsListed("/a/F2/y.txt"));
  EXPECT_FALSE(list.IsListed("/a/F/y.txt"));
}

// Names that differ only in letter case are different files; only the same
// bytes are the same path.
TEST(RenameListTest, DuplicateRuleComparesPathsByteForByte) {
  RenameList list;
  list.AddFiles({"/Photos/Img.JPG", "/a/ＡＢ.txt"});
  EXPECT_TRUE(list.IsListed("/Photos/Img.JPG"));
  // Each of these differs from a listed path only by letter case, length or the full-width form of
  // its letters.
  for (const char* other : {"/photos/img.jpg", "/PHOTOS/IMG.JPG", "/Photos/Img.jpg", "/Photos/Img.JP",
                            "/Photos/Img.JPGx", "/Photos/Img", "/Photos/", "/a/ａｂ.txt"})
    EXPECT_FALSE(list.IsListed(other)) << other;
}

TEST(RenameListTest, NamesDifferingOnlyInLetterCaseAreEachListedAndRepeatsAreSkipped) {
  RenameList list;
  list.AddFiles({"/x/b.txt", "/x/a.txt"});
  // Worked: the second batch adds Photo.JPG, PHOTO.jpg, photo.JPG and A.txt. It drops the second
  // PHOTO.jpg as a repeat within the batch, and drops a.txt and b.txt as paths already listed.
  // What stays keeps the order in which it first came.
  list.AddFiles({"/x/Photo.JPG", "/x/PHOTO.jpg", "/x/a.txt", "/x/photo.JPG", "/x/PHOTO.jpg", "/x/A.txt", "/x/b.txt"});
  EXPECT_EQ(OldPaths(list), (std::vector<std::string>{"/x/b.txt", "/x/a.txt", "/x/Photo.JPG", "/x/PHOTO.jpg",
                                                      "/x/photo.JPG", "/x/A.txt"}));
}

// Paths come in one at a time, appended, and in batches of a shared folder,
// so that the index grows under each kind of adding; every path is found again
// afterwards, whichever way it came, and none is listed twice.
TEST(RenameListTest, EveryPathIsFoundAgainAfterTheIndexGrewUnderEachWayOfAdding) {
  RenameList list;
  std::vector<std::string> paths;
  for (int i = 0; i < 200; ++i) {
    paths.push_back("/a/" + std::to_string(i) + ".txt");
    list.AddFiles({paths.back()});
  }
  EXPECT_TRUE(list.IsListed("/a/0.txt"));  // the index is up to date from here on
  for (int i = 0; i < 200; ++i) {
    // Appended entries have no extension, so their old paths are "/b/0" to "/b/199".
    RenameEntry entry;
    entry.OldName = entry.NewName = std::to_string(i);
    entry.Location = SharedText("/b/");
    list.Append(entry);
    paths.push_back("/b/" + std::to_string(i));
  }
  const SharedText folder("/c/");
  const std::vector<std::string> names = {"x.a.b", "x.a", "x", "sub"};
  std::vector<PathInFolder> batch;
  for (const std::string& name : names) batch.push_back({&folder, name, name == "sub"});
  // The same batch is added twice, and the second time must add nothing. The last AddFiles of all
  // 404 paths must also add nothing. Entry 400 is "x.a.b" with extension ".b", and entry 403 is
  // the folder "sub".
  list.Reserve(list.Count() + batch.size());
  list.AddPaths(batch);
  list.AddPaths(batch);
  for (const std::string& name : names) paths.push_back("/c/" + name);

  list.AddFiles(paths);
  EXPECT_EQ(OldPaths(list), paths);
  EXPECT_EQ(list.EntryAt(400).OldExt, ".b");
  EXPECT_TRUE(list.EntryAt(403).IsFolder);
  for (const std::string& path : paths) EXPECT_TRUE(list.IsListed(path)) << path;
  EXPECT_FALSE(list.IsListed("/c/x.a.b.c"));
}

TEST(RenameListTest, OnlyTheOldPathBlocksAndARemovedEntryFreesIt) {
  // Editing NewName or Status leaves the index alone: only the old path blocks. After RemoveAt the
  // path is free again, and re-adding it puts it at the end.
  RenameList list;
  list.AddFiles({"/x/a.txt", "/x/b.txt"});
  list.EntryAt(0).NewName = "renamed";
  list.EntryAt(0).Status = "失败";
  EXPECT_TRUE(list.IsListed("/x/a.txt"));
  EXPECT_FALSE(list.IsListed("/x/renamed.txt"));

  list.RemoveAt(0);
  EXPECT_FALSE(list.IsListed("/x/a.txt"));
  EXPECT_TRUE(list.IsListed("/x/b.txt"));
  list.AddFiles({"/x/a.txt"});
  EXPECT_EQ(OldPaths(list), (std::vector<std::string>{"/x/b.txt", "/x/a.txt"}));
}

TEST(RenameListTest, SelectionIsCountedAndTravelsWithRemovalAndReorder) {
  // Setting one entry twice counts once. Reorder puts old entry order[i] at position i, so old 1
  // and old 3 swap places, and FirstSelected, the lowest selected position, is now old "3".
  // RemoveSelected then leaves old 4, 2 and 0. Removing a selected entry lowers the count, and
  // Clear empties both the selection and the index.
  RenameList list;
  list.AddFiles({"/x/0", "/x/1", "/x/2", "/x/3", "/x/4"});
  EXPECT_EQ(list.FirstSelected(), nullptr);
  list.SetSelected(3, true);
  list.SetSelected(1, true);
  list.SetSelected(1, true);
  EXPECT_EQ(list.SelectedCount(), 2u);
  EXPECT_EQ(list.FirstSelected()->OldName, "1");

  list.Reorder({4, 3, 2, 1, 0});
  EXPECT_EQ(list.FirstSelected()->OldName, "3");
  EXPECT_TRUE(list.IsSelected(1));
  EXPECT_TRUE(list.IsSelected(3));
  EXPECT_TRUE(list.IsListed("/x/4")) << "the duplicate index follows the new order";

  list.RemoveSelected();
  EXPECT_EQ(OldPaths(list), (std::vector<std::string>{"/x/4", "/x/2", "/x/0"}));
  EXPECT_EQ(list.SelectedCount(), 0u);

  list.SetSelected(0, true);
  list.RemoveAt(0);
  EXPECT_EQ(list.SelectedCount(), 0u);
  list.SetSelected(1, true);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.SelectedCount(), 0u);
  EXPECT_FALSE(list.IsListed("/x/0"));
}

TEST(RenameListTest, RemoveWhereCompactsInOnePassKeepingOrder) {
  RenameList list;
  std::vector<std::string> paths;
  for (int i = 0; i < 1000; ++i) paths.push_back("/x/" + std::to_string(i));
  list.AddFiles(paths);
  list.SetSelected(501, true);
  // The test passes each entry's position to the predicate, so the even positions go and 500 odd
  // entries stay. The selected old 501 moves to position 250, since 501 = 2 * 250 + 1.
  list.RemoveWhere([](std::size_t pos, const quenlo::RenameEntry&) { return pos % 2 == 0; });
  ASSERT_EQ(list.Count(), 500u);
  for (std::size_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.EntryAt(i).OldName, std::to_string(2 * i + 1));
  EXPECT_EQ(list.SelectedCount(), 1u);
  EXPECT_TRUE(list.IsSelected(250));
  EXPECT_FALSE(list.IsListed("/x/500"));
  EXPECT_TRUE(list.IsListed("/x/999"));
}

TEST(RenameListTest, EntriesOfOneFolderShareTheirLocation) {
  RenameList list;
  list.AddFiles({"/a/very/long/folder/name/x.txt", "/a/very/long/folder/name/y.txt"});
  // Equal addresses show that both entries hold one copy of the folder text rather than two equal
  // copies.
  EXPECT_EQ(&list.EntryAt(0).Location.str(), &list.EntryAt(1).Location.str());
}

TEST(RenameListTest, ReorderFollowsAnyPermutationWithItsCyclesAndFixedPoints) {
  RenameList list;
  list.AddFiles({"/x/0", "/x/1", "/x/2", "/x/3", "/x/4", "/x/5", "/x/6"});
  list.SetSelected(4, true);
  // A four-cycle 0<-3<-6<-1<-0, a two-cycle 2<->5 and a fixed point 4.
  list.Reorder({3, 0, 5, 6, 4, 2, 1});
  // Position i holds old entry order[i], and the selected entry at the fixed point stays both
  // selected and the only one selected.
  EXPECT_EQ(OldPaths(list), (std::vector<std::string>{"/x/3", "/x/0", "/x/5", "/x/6", "/x/4", "/x/2", "/x/1"}));
  EXPECT_TRUE(list.IsSelected(4));
  EXPECT_EQ(list.SelectedCount(), 1u);
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/list/PathIntake.h"
#include "support/FaultInjection.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// "中文" in GBK: a name unpacked from an archive made on a Chinese Windows,
// which is no valid UTF-8.
const std::string kGbkName = "\xD6\xD0\xCE\xC4.txt";

void Symlink(const std::string& target, const std::string& link) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
}

// A folder of the kinds of entry a file manager hands over:
//   top/a.txt, top/.hidden, top/sub/inner.txt, top/gbk/<GBK name>,
//   elsewhere/target.txt, only/inner/x.txt, and in top/ links to the file, to
//   the link, to the folder and to nothing.
struct Tree {
  TestDir dir;
  Tree() {
    dir.Touch("top/a.txt");
    dir.Touch("top/.hidden");
    dir.Touch("top/sub/inner.txt");
    dir.Touch("top/gbk/" + kGbkName);
    dir.Touch("elsewhere/target.txt");
    dir.Touch("only/inner/x.txt");
    Symlink("../elsewhere/target.txt", dir.Path("top/link.txt"));
    Symlink("link.txt", dir.Path("top/chain.txt"));
    Symlink(dir.Path("top/sub"), dir.Path("top/sublink"));
    Symlink("nowhere.txt", dir.Path("top/dangling.txt"));
  }
  // The names of a case, with "@" standing for the tree's root.
  std::string At(const std::string& text) const {
    const std::size_t at = text.find('@');
    if (at == std::string::npos) return text;
    return text.substr(0, at) + dir.Path().substr(0, dir.Path().size() - 1) + text.substr(at + 1);
  }
  std::vector<std::string> At(const std::vector<std::string>& texts) const {
    std::vector<std::string> out;
    for (const std::string& t : texts) out.push_back(At(t));
    return out;
  }
};

// What taking in paths into an empty list lists, a folder's path with a "/"
// after it, and what it refused.
struct Taken {
  std::vector<std::string> listed;
  std::vector<RefusedPath> refused;

  std::vector<std::string> RefusedPaths() const {
    std::vector<std::string> paths;
    for (const RefusedPath& r : refused) paths.push_back(r.Path);
    return paths;
  }
};

Taken TakeIn(const std::vector<std::string>& paths, const std::string& currentFolder,
             const FolderOptions& options = {}) {
  RenameList list;
  Taken taken{{}, TakeInPaths(list, paths, currentFolder, options)};
  for (std::size_t i = 0; i < list.Count(); ++i)
    taken.listed.push_back(list.EntryAt(i).OldFullPath() + (list.EntryAt(i).IsFolder ? "/" : ""));
  return taken;
}

struct IntakeCase {
  const char* label;
  std::vector<std::string> given;
  const char* currentFolder;  // "@" for the tree's root
  std::vector<std::string> files;
  std::vector<std::string> refused;
};

void PrintTo(const IntakeCase& c, std::ostream* os) { *os << c.label; }

const IntakeCase kIntakeCases[] = {
    {"a_file_is_added", {"@/top/a.txt"}, "", {"@/top/a.txt"}, {}},
    {"a_hidden_file_named_itself_is_added", {"@/top/.hidden"}, "", {"@/top/.hidden"}, {}},
    {"a_relative_path_is_taken_from_the_current_folder_and_cleaned",
     {"top/./sub/../a.txt", "top//sub/inner.txt"},
     "@",
     {"@/top/a.txt", "@/top/sub/inner.txt"},
     {}},
    {"a_relative_path_without_a_current_folder_is_refused_as_given", {"top/a.txt"}, "", {}, {"top/a.txt"}},
    {"a_missing_path_is_refused_and_the_others_still_added",
     {"@/top/missing.txt", "@/top/a.txt", "gone"},
     "@",
     {"@/top/a.txt"},
     {"@/top/missing.txt", "@/gone"}},
    {"a_link_is_replaced_by_its_target", {"@/top/link.txt"}, "", {"@/elsewhere/target.txt"}, {}},
    {"a_chain_of_links_is_followed_to_its_end", {"@/top/chain.txt"}, "", {"@/elsewhere/target.txt"}, {}},
    {"a_link_that_leads_nowhere_is_refused", {"@/top/dangling.txt"}, "", {}, {"@/top/dangling.txt"}},
    {"a_link_to_a_folder_adds_the_folder", {"@/top/sublink"}, "", {"@/top/sub/inner.txt"}, {}},
    {"a_non_utf8_name_is_kept_byte_for_byte", {"@/top/gbk/" + kGbkName}, "", {"@/top/gbk/" + kGbkName}, {}},
    {"a_folder_with_a_trailing_separator", {"@/top/gbk/"}, "", {"@/top/gbk/" + kGbkName}, {}},
    {"paths_keep_the_order_given_and_a_folder_adds_its_files_in_its_place",
     {"@/top/sub/inner.txt", "@/top", "@/elsewhere/target.txt"},
     "",
     // In the folder: hidden names, subfolders and links to folders are
     // passed over; a link to a file, to a link or to nothing is listed as
     // itself, never as the file it leads to.
     {"@/top/sub/inner.txt", "@/top/a.txt", "@/top/chain.txt", "@/top/dangling.txt", "@/top/link.txt",
      "@/elsewhere/target.txt"},
     {}},
    {"a_folder_holding_only_folders_adds_nothing_and_is_refused",
     {"@/only", "@/elsewhere"},
     "",
     {"@/elsewhere/target.txt"},
     {"@/only"}},
    {"every_folder_that_adds_nothing_is_refused_also_after_others_added_files",
     {"@/top/a.txt", "@/only", "@/elsewhere", "@/only"},
     "",
     {"@/top/a.txt", "@/elsewhere/target.txt"},
     {"@/only", "@/only"}},
    {"an_empty_argument_is_refused", {""}, "@", {}, {""}},
};

class TakeInPathsTest : public testing::TestWithParam<IntakeCase> {};

TEST_P(TakeInPathsTest, SortsPathsIntoFilesAndRefusals) {
  const IntakeCase& c = GetParam();
  Tree tree;
  const Taken intake = TakeIn(tree.At(c.given), tree.At(c.currentFolder));
  EXPECT_EQ(intake.listed, tree.At(c.files));
  EXPECT_EQ(intake.RefusedPaths(), tree.At(c.refused));
}

INSTANTIATE_TEST_SUITE_P(Table, TakeInPathsTest, testing::ValuesIn(kIntakeCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TakeInPathsTest, AFolderAddsItsFilesSortedAsTheColumnSortOrdersNames) {
  TestDir dir;
  // Created in an order unlike the expected one, so that neither creation nor
  // the system's listing order can pass for the sort.
  for (const std::string& name : std::vector<std::string>{"照片.jpg", "a_b.txt", "9.txt", kGbkName, "Zebra", "ab.txt",
                                                          "10.txt", "IMG 2.JPG", "img1.jpg"})
    dir.Touch("photos/" + name);
  dir.Touch("photos/.thumbs/x.jpg");
  dir.Touch("photos/.directory");
  const Taken intake = TakeIn({dir.Path("photos")}, "");
  std::vector<std::string> names;
  for (const std::string& path : intake.listed) names.push_back(path.substr(dir.Path("photos/").size()));
  // Digits before letters and numbers as text; "_" after every letter; a-z
  // counted as A-Z; Chinese after ASCII; a byte of no valid UTF-8 last.
  EXPECT_EQ(names, (std::vector<std::string>{"10.txt", "9.txt", "ab.txt", "a_b.txt", "IMG 2.JPG", "img1.jpg", "Zebra",
                                             "照片.jpg", kGbkName}));
  EXPECT_TRUE(intake.refused.empty());
}

// A selection in a file manager: each path is the thing to rename, so a
// folder is one entry with nothing of what it holds, a link is the link
// (whatever it leads to, or nowhere), and a folder that is empty is listed too.
TEST(TakeInPathsTest, EachPathItselfIsListedAsAFileManagerSelectionMeansIt) {
  Tree tree;
  tree.dir.MakeFolder("empty");
  const Taken intake =
      TakeIn(tree.At(std::vector<std::string>{"@/top/sub", "top/a.txt", "@/top/sublink", "@/top/dangling.txt",
                                              "@/empty/", "@/top/missing.txt", "@/top/sub"}),
             tree.At("@"), {.Subfolders = true, .Itself = true});
  EXPECT_EQ(intake.listed, tree.At(std::vector<std::string>{"@/top/sub/", "@/top/a.txt", "@/top/sublink",
                                                            "@/top/dangling.txt", "@/empty/"}));
  EXPECT_EQ(intake.RefusedPaths(), tree.At(std::vector<std::string>{"@/top/missing.txt"}));
}

struct FaultCase {
  const char* label;
  fs::Call call;
  const char* pathPart;
  int error;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

const FaultCase kUnreadableCases[] = {
    {"folder_cannot_be_listed", fs::Call::ListFolder, "/locked", EACCES},
    {"folder_cannot_be_looked_at", fs::Call::Stat, "/locked", EACCES},
    {"link_cannot_be_followed", fs::Call::ResolveLink, "/locked", ELOOP},
};

class UnreadablePathTest : public testing::TestWithParam<FaultCase> {};

// We run as root, for whom permissions block nothing; the fault hook stands in
// for a folder the user may not read.
TEST_P(UnreadablePathTest, IsRefusedWholeAndTheOthersStillAdded) {
  const FaultCase& c = GetParam();
  TestDir dir;
  dir.Touch("real/locked/a.txt");
  dir.Touch("b.txt");
  Symlink(dir.Path("real/locked"), dir.Path("locked"));
  const ScopedFault fault(c.call, c.pathPart, c.error);
  const Taken intake = TakeIn({dir.Path("locked"), dir.Path("b.txt")}, "");
  EXPECT_EQ(intake.listed, std::vector<std::string>{dir.Path("b.txt")});
  ASSERT_EQ(intake.refused.size(), 1u);
  EXPECT_NE(intake.refused[0].Path.find("locked"), std::string::npos) << intake.refused[0].Path;
  EXPECT_EQ(intake.refused[0].Error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadablePathTest, testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A library of the shape users hand over, with hidden entries and an empty
// folder; names sort as the column sort orders them (digits, then letters
// with a-z as A-Z, then Chinese).
struct Library {
  TestDir dir;
  Library() {
    for (const char* name : {"lib/b.txt", "lib/A.txt", "lib/.h.txt", "lib/歌手/02 曲.flac", "lib/歌手/01 曲.flac",
                             "lib/歌手/專輯/cover.jpg", "lib/z/1.txt", "lib/z/deep/x.txt", "lib/.hid/in.txt"})
      dir.Touch(name);
    dir.MakeFolder("lib/e");
  }
  std::vector<std::string> Walk(const FolderOptions& options, std::vector<std::string>* refused = nullptr) const {
    const Taken intake = TakeIn({dir.Path("lib")}, "", options);
    std::vector<std::string> names;
    for (const std::string& path : intake.listed) names.push_back(path.substr(dir.Path("lib/").size()));
    if (refused) *refused = intake.RefusedPaths();
    return names;
  }
};

struct WalkCase {
  const char* label;
  FolderOptions options;
  std::vector<std::string> listed;  // under lib/, a folder's with "/" after it
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.label; }

const WalkCase kWalkCases[] = {
    {"files_directly_inside", {}, {"A.txt", "b.txt"}},
    {"files_of_every_folder_below_folder_by_folder",
     {.Subfolders = true},
     {"A.txt", "b.txt", "z/1.txt", "z/deep/x.txt", "歌手/01 曲.flac", "歌手/02 曲.flac", "歌手/專輯/cover.jpg"}},
    {"the_direct_subfolders_as_entries", {.Folders = true}, {"A.txt", "b.txt", "e/", "z/", "歌手/"}},
    {"every_folder_before_what_it_holds",
     {.Subfolders = true, .Folders = true},
     {"A.txt", "b.txt", "e/", "z/", "z/1.txt", "z/deep/", "z/deep/x.txt", "歌手/", "歌手/01 曲.flac", "歌手/02 曲.flac",
      "歌手/專輯/", "歌手/專輯/cover.jpg"}},
    {"hidden_files_and_folders_when_asked",
     {.Subfolders = true, .Hidden = true},
     {".h.txt", "A.txt", "b.txt", ".hid/in.txt", "z/1.txt", "z/deep/x.txt", "歌手/01 曲.flac", "歌手/02 曲.flac",
      "歌手/專輯/cover.jpg"}},
};

class FolderWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(FolderWalkTest, ListsTheTreeInItsOrder) {
  const Library library;
  std::vector<std::string> refused;
  EXPECT_EQ(library.Walk(GetParam().options, &refused), GetParam().listed);
  EXPECT_TRUE(refused.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, FolderWalkTest, testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Links inside the tree are never followed: a link to a folder (here one
// that would loop back to the top) is neither entered nor listed, and a link
// to a file elsewhere is listed as the link, so that renaming it renames the
// link and not the other folder's file.
TEST(FolderWalkTest, NeverFollowsALink) {
  TestDir dir;
  dir.Touch("top/sub/a.txt");
  dir.Touch("elsewhere/target.txt");
  Symlink(dir.Path("top"), dir.Path("top/sub/loop"));
  Symlink(dir.Path("elsewhere"), dir.Path("top/elsewhere"));
  Symlink("../../elsewhere/target.txt", dir.Path("top/sub/link.txt"));
  Symlink("nowhere", dir.Path("top/sub/dangling"));
  const Taken intake = TakeIn({dir.Path("top")}, "", {.Subfolders = true, .Folders = true});
  EXPECT_EQ(intake.listed, (std::vector<std::string>{dir.Path("top/sub/"), dir.Path("top/sub/a.txt"),
                                                     dir.Path("top/sub/dangling"), dir.Path("top/sub/link.txt")}));
  EXPECT_TRUE(intake.refused.empty());
}

TEST(FolderWalkTest, HasNoDepthLimit) {
  TestDir dir;
  std::string deep = "top";
  for (int level = 0; level < 200; ++level) deep += "/d";
  dir.Touch(deep + "/bottom.txt");
  const Taken intake = TakeIn({dir.Path("top")}, "", {.Subfolders = true});
  EXPECT_EQ(intake.listed, std::vector<std::string>{dir.Path(deep + "/bottom.txt")});
}

// We run as root, for whom permissions block nothing; the fault hook stands in
// for a folder the user may not read. It is reported with its reason, still
// listed as a folder (it can be renamed), and the rest of the tree is walked.
TEST(FolderWalkTest, AFolderThatCannotBeReadIsReportedAndTheRestWalked) {
  const Library library;
  const ScopedFault fault(fs::Call::ListFolder, "/z", EACCES);
  const Taken intake = TakeIn({library.dir.Path("lib")}, "", {.Subfolders = true, .Folders = true});
  ASSERT_EQ(intake.refused, (std::vector<RefusedPath>{{library.dir.Path("lib/z"), EACCES}}));
  EXPECT_EQ(RefusalReason(intake.refused[0]), "没有权限");
  const std::vector<std::string> listed = intake.listed;
  EXPECT_EQ(std::count(listed.begin(), listed.end(), library.dir.Path("lib/z/")), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), library.dir.Path("lib/z/1.txt")), 0);
  EXPECT_EQ(listed.back(), library.dir.Path("lib/歌手/專輯/cover.jpg"));
}

// A disk mounted inside the tree is not entered nor listed, and is named.
TEST(FolderWalkTest, StaysOnTheFileSystemOfTheFolder) {
  TestDir dir;
  dir.Touch("top/a.txt");
  const std::string mounted = dir.MakeFolder("top/usb");
  if (::mount("none", mounted.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
  struct Unmount {
    std::string path;
    ~Unmount() { EXPECT_EQ(::umount(path.c_str()), 0); }
  } unmount{mounted};
  dir.Touch("top/usb/on-the-stick.txt");
  for (const FolderOptions options :
       {FolderOptions{.Subfolders = true, .Folders = true}, FolderOptions{.Folders = true}}) {
    const Taken intake = TakeIn({dir.Path("top")}, "", options);
    EXPECT_EQ(intake.listed, std::vector<std::string>{dir.Path("top/a.txt")});
    ASSERT_EQ(intake.refused, (std::vector<RefusedPath>{{dir.Path("top/usb"), fs::kOtherFileSystem}}));
    EXPECT_EQ(RefusalReason(intake.refused[0]), "在另一个文件系统上");
  }
  // Handed over itself, the other disk is read.
  EXPECT_EQ(TakeIn({mounted}, "").listed, std::vector<std::string>{dir.Path("top/usb/on-the-stick.txt")});
}

TEST(FolderWalkTest, AFolderFromWhichNothingCouldBeAddedIsNamedWithWhy) {
  TestDir dir;
  dir.Touch("only-folders/sub/a.txt");
  dir.Touch("only-hidden/.profile");
  dir.MakeFolder("empty");
  for (const char* folder : {"only-folders", "only-hidden", "empty"}) {
    const Taken intake = TakeIn({dir.Path(folder)}, "");
    EXPECT_TRUE(intake.listed.empty()) << folder;
    ASSERT_EQ(intake.refused, (std::vector<RefusedPath>{{dir.Path(folder), 0}})) << folder;
    EXPECT_EQ(RefusalReason(intake.refused[0]), "没有可添加的文件");
  }
  // With what lies below, the folder adds something and is not named.
  EXPECT_TRUE(TakeIn({dir.Path("only-folders")}, "", {.Subfolders = true}).refused.empty());
  EXPECT_EQ(RefusalReason({dir.Path("gone"), ENOENT}), "文件或文件夹不存在");
}

TEST(ResolveLinkTest, GivesTheTargetOfALinkAndEveryOtherPathUnchanged) {
  Tree tree;
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"@/top/link.txt", "@/elsewhere/target.txt"},
      {"@/top/chain.txt", "@/elsewhere/target.txt"},
      {"@/top/a.txt", "@/top/a.txt"},
      // The file dialog accepts a typed name that does not exist; a link that
      // leads nowhere stays itself, and the batch run reports it missing.
      {"@/top/typed.txt", "@/top/typed.txt"},
      {"@/top/dangling.txt", "@/top/dangling.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveLink(tree.At(c.path)), tree.At(c.expected)) << c.path;
}

struct UrlCase {
  const char* label;
  std::string line;
  std::optional<std::string> path;
};

void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.label; }

const UrlCase kUrlCases[] = {
    {"empty_host", "file:///home/u/a.txt", "/home/u/a.txt"},
    {"localhost_in_any_case", "FILE://LocalHost/home/u/a.txt", "/home/u/a.txt"},
    {"no_authority", "file:/home/u/a.txt", "/home/u/a.txt"},
    {"percent_escapes_become_bytes", "file:///home/u/a%20b%25.txt", "/home/u/a b%.txt"},
    {"non_utf8_bytes_are_kept", "file:///tmp/%D6%d0%CE%C4.txt", "/tmp/" + kGbkName},
    {"utf8_left_unescaped", "file:///tmp/照片.jpg", "/tmp/照片.jpg"},
    {"another_host", "file://server/share/a.txt", std::nullopt},
    {"a_host_that_only_starts_with_localhost", "file://localhost.example.com/home/u/a.txt", std::nullopt},
    {"another_scheme", "https://example.com/a.txt", std::nullopt},
    {"trash_of_the_desktop", "trash:/a.txt", std::nullopt},
    {"bad_escape", "file:///tmp/a%zz.txt", std::nullopt},
    {"cut_escape", "file:///tmp/a%2", std::nullopt},
    {"nul_byte", "file:///tmp/a%00b", std::nullopt},
    {"query", "file:///tmp/a.txt?x=1", std::nullopt},
    {"fragment", "file:///tmp/a#1.txt", std::nullopt},
    {"host_without_path", "file://localhost", std::nullopt},
    {"relative", "file:a.txt", std::nullopt},
};

class UriListLineTest : public testing::TestWithParam<UrlCase> {};

TEST_P(UriListLineTest, NamesALocalPathOrNothing) {
  const UrlCase& c = GetParam();
  const std::vector<std::string> paths = LocalPathsOfUriList(c.line + "\r\n");
  EXPECT_EQ(paths, c.path ? std::vector<std::string>{*c.path} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, UriListLineTest, testing::ValuesIn(kUrlCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(UriListTest, KeepsTheOrderAndPassesOverCommentsBlankLinesAndOtherUrls) {
  const std::string list =
      "# dragged from a file manager\r\n"
      "file:///a/1.txt\r\n"
      "\r\n"
      "http://example.com/x\r\n"
      "file:///b/2.txt\n"  // a bare line feed
      "file:///c/3.txt";   // the last line without its end
  EXPECT_EQ(LocalPathsOfUriList(list), (std::vector<std::string>{"/a/1.txt", "/b/2.txt", "/c/3.txt"}));
  EXPECT_TRUE(LocalPathsOfUriList("").empty());
}

}  // namespace

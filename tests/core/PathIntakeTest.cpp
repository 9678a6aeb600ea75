#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "FaultInjection.h"
#include "PathIntake.h"
#include "TestDir.h"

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
//   elsewhere/target.txt, and links to the file, to the link, to the folder
//   and to nothing.
struct Tree {
  TestDir dir;
  Tree() {
    dir.Touch("top/a.txt");
    dir.Touch("top/.hidden");
    dir.Touch("top/sub/inner.txt");
    dir.Touch("top/gbk/" + kGbkName);
    dir.Touch("elsewhere/target.txt");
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
     {"top/./sub/../a.txt", "top//sub/inner.txt"}, "@", {"@/top/a.txt", "@/top/sub/inner.txt"}, {}},
    {"a_relative_path_without_a_current_folder_is_refused_as_given", {"top/a.txt"}, "", {}, {"top/a.txt"}},
    {"a_missing_path_is_refused_and_the_others_still_added",
     {"@/top/missing.txt", "@/top/a.txt", "gone"}, "@", {"@/top/a.txt"}, {"@/top/missing.txt", "@/gone"}},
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
     // passed over; links are resolved; the one leading nowhere is refused.
     {"@/top/sub/inner.txt", "@/top/a.txt", "@/elsewhere/target.txt", "@/elsewhere/target.txt",
      "@/elsewhere/target.txt"},
     {"@/top/dangling.txt"}},
    {"an_empty_argument_is_refused", {""}, "@", {}, {""}},
};

class TakeInPathsTest : public testing::TestWithParam<IntakeCase> {};

TEST_P(TakeInPathsTest, SortsPathsIntoFilesAndRefusals) {
  const IntakeCase& c = GetParam();
  Tree tree;
  const PathIntake intake = TakeInPaths(tree.At(c.given), tree.At(c.currentFolder));
  EXPECT_EQ(intake.Files, tree.At(c.files));
  EXPECT_EQ(intake.Refused, tree.At(c.refused));
}

INSTANTIATE_TEST_SUITE_P(Table, TakeInPathsTest, testing::ValuesIn(kIntakeCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TakeInPathsTest, AFolderAddsItsFilesSortedAsTheColumnSortOrdersNames) {
  TestDir dir;
  // Created in an order unlike the expected one, so that neither creation nor
  // the system's listing order can pass for the sort.
  for (const std::string& name : std::vector<std::string>{"照片.jpg", "a_b.txt", "9.txt", kGbkName, "Zebra", "ab.txt", "10.txt", "IMG 2.JPG", "img1.jpg"})
    dir.Touch("photos/" + name);
  dir.Touch("photos/.thumbs/x.jpg");
  dir.Touch("photos/.directory");
  const PathIntake intake = TakeInPaths({dir.Path("photos")}, "");
  std::vector<std::string> names;
  for (const std::string& path : intake.Files) names.push_back(path.substr(dir.Path("photos/").size()));
  // Digits before letters and numbers as text; "_" after every letter; a-z
  // counted as A-Z; Chinese after ASCII; a byte of no valid UTF-8 last.
  EXPECT_EQ(names, (std::vector<std::string>{"10.txt", "9.txt", "ab.txt", "a_b.txt", "IMG 2.JPG", "img1.jpg", "Zebra",
                                             "照片.jpg", kGbkName}));
  EXPECT_TRUE(intake.Refused.empty());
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
  const PathIntake intake = TakeInPaths({dir.Path("locked"), dir.Path("b.txt")}, "");
  EXPECT_EQ(intake.Files, std::vector<std::string>{dir.Path("b.txt")});
  ASSERT_EQ(intake.Refused.size(), 1u);
  EXPECT_NE(intake.Refused[0].find("locked"), std::string::npos) << intake.Refused[0];
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadablePathTest, testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.label); });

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

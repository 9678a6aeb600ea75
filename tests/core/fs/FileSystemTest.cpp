/*
 * Tests the fs layer's rename without replacing, its line reading and its folder listing against
 * real files in a temporary folder. Fault injection stands in for file systems that reject the
 * no-replace flag or that fail single calls. The rename rules are a table of cases run through one
 * parameterized test, each case starting from the same three entries, and the fallback is reached
 * by making the rename call answer EINVAL. Line reading is checked for splitting, for the per-line
 * and per-file limits, for sparse holes and for non-regular files. Listing is checked for skipped
 * dot entries, for kinds and for error codes, with no callback after a failure.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <set>

#include "core/fs/FileSystem.h"
#include "core/fs/FolderListing.h"
#include "core/fs/LineReader.h"
#include "support/FaultInjection.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// One row of the rename table: both paths are relative to a fresh test folder, and the label
// becomes the generated test's name.
struct RenameCase {
  const char* label;
  const char* from;
  const char* to;
  int expected;  // 0 or the error number
};

// Lets gtest print a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.label; }

// Each case starts with the files a.txt ("A"), b.txt ("B") and the folder sub/.
const RenameCase kRenameCases[] = {
    {"new_name", "a.txt", "c.txt", 0},
    {"same_path", "a.txt", "a.txt", 0},
    {"file_at_target", "a.txt", "b.txt", EEXIST},
    {"folder_at_target", "a.txt", "sub", EEXIST},
    {"into_existing_folder", "a.txt", "sub/a.txt", 0},
    {"target_folder_missing", "a.txt", "nowhere/a.txt", ENOENT},
    {"source_missing", "gone.txt", "c.txt", ENOENT},
    {"other_letter_case_is_another_file_here", "a.txt", "A.TXT", 0},
};

class RenameRuleTest : public testing::TestWithParam<RenameCase> {};

// Checks the return code, that b.txt still holds "B" in every case, and where a.txt's content ends
// up: at the target on success, and at the source on failure unless the source never existed, as
// in source_missing.
TEST_P(RenameRuleTest, RenamesWithoutEverReplacing) {
  const RenameCase& c = GetParam();
  TestDir dir;
  dir.Touch("a.txt", "A");
  dir.Touch("b.txt", "B");
  dir.MakeFolder("sub");
  EXPECT_EQ(fs::RenameNoReplace(dir.Path(c.from), dir.Path(c.to)), c.expected);
  EXPECT_EQ(dir.Read("b.txt"), "B") << "nothing is replaced";
  if (c.expected == 0) {
    // For same_path the target is the source, so this also checks that the file survives a rename
    // onto itself.
    EXPECT_EQ(dir.Read(c.to), "A");
  } else if (dir.Exists(c.from)) {
    EXPECT_EQ(dir.Read(c.from), "A") << "a failed rename leaves the file where it was";
  }
}

// The name generator turns each label into a test name, so labels must be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, RenameRuleTest, testing::ValuesIn(kRenameCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Two hard links to one inode: plain rename(2) would succeed here and change nothing, so EEXIST
// shows that the no-replace rule holds even when both names lead to the same file.
TEST(RenameRuleTest, AnotherLinkToTheSameFileIsNotReplacedAndTheFileKeepsItsName) {
  TestDir dir;
  dir.Touch("a.txt", "A");
  ASSERT_EQ(::link(dir.Path("a.txt").c_str(), dir.Path("b.txt").c_str()), 0);
  EXPECT_EQ(fs::RenameNoReplace(dir.Path("a.txt"), dir.Path("b.txt")), EEXIST);
  EXPECT_EQ(dir.Read("a.txt"), "A");
  EXPECT_EQ(dir.Read("b.txt"), "A");
}

TEST(RenameRuleTest, WithoutTheNoReplaceFlagTheFallbackStillNeverReplaces) {
  TestDir dir;
  dir.Touch("a.txt", "A");
  dir.Touch("b.txt", "B");
  // A file system that does not know the flag answers EINVAL.
  const ScopedFault noFlag(fs::Call::Rename, dir.Path(), EINVAL);
  // The forced fallback must still refuse an existing target and leave both files untouched.
  EXPECT_EQ(fs::RenameNoReplace(dir.Path("a.txt"), dir.Path("b.txt")), EEXIST);
  EXPECT_EQ(dir.Read("a.txt"), "A");
  EXPECT_EQ(dir.Read("b.txt"), "B");
  // With a free target the same fallback removes the old name, so a.txt is gone and c.txt holds
  // its content.
  EXPECT_EQ(fs::RenameNoReplace(dir.Path("a.txt"), dir.Path("c.txt")), 0);
  EXPECT_FALSE(dir.Exists("a.txt"));
  EXPECT_EQ(dir.Read("c.txt"), "A");
}

// Even though any link attempt would fail with EPERM, renaming a path onto itself must still
// return 0 and keep the file.
TEST(RenameRuleTest, WithoutTheNoReplaceFlagTheSamePathSucceedsWithoutARename) {
  TestDir dir;
  dir.Touch("a.txt", "A");
  const ScopedFault noFlag(fs::Call::Rename, dir.Path(), EINVAL);
  const ScopedFault noLink(fs::Call::Link, dir.Path(), EPERM);  // nothing may be tried on the disk
  EXPECT_EQ(fs::RenameNoReplace(dir.Path("a.txt"), dir.Path("a.txt")), 0);
  EXPECT_EQ(dir.Read("a.txt"), "A");
}

// With the old name's unlink failing, the call reports that EACCES, and whatever the fallback made
// under the new name must be gone again.
TEST(RenameRuleTest, FallbackKeepsTheOldNameWhenTheOldLinkCannotBeRemoved) {
  TestDir dir;
  dir.Touch("a.txt", "A");
  const ScopedFault noFlag(fs::Call::Rename, dir.Path(), EINVAL);
  const ScopedFault unlinkFails(fs::Call::Unlink, "a.txt", EACCES);
  EXPECT_EQ(fs::RenameNoReplace(dir.Path("a.txt"), dir.Path("c.txt")), EACCES);
  EXPECT_EQ(dir.Read("a.txt"), "A");
  EXPECT_FALSE(dir.Exists("c.txt"));
}

// Covers CRLF and LF endings, an empty line and a blanks-only line kept as they are, a 200000-byte
// line within the 1 MiB line limit, and a last line without a terminator; a missing file gives
// ENOENT.
TEST(FileSystemTest, ForEachLineSplitsAtLineFeedsWithOrWithoutCarriageReturn) {
  TestDir dir;
  std::string longLine(200000, 'x');
  dir.Touch("f", "one\r\ntwo\n\r\n  \n" + longLine + "\nlast");
  std::vector<std::string> lines;
  // The two numbers are the longest line accepted (1 << 20) and the largest file accepted (1 <<
  // 30).
  EXPECT_EQ(fs::ForEachLine(dir.Path("f"), 1 << 20, 1 << 30, [&](std::string_view l) { lines.emplace_back(l); }), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "  ", longLine, "last"}));
  EXPECT_EQ(fs::ForEachLine(dir.Path("missing"), 1 << 20, 1 << 30, [](std::string_view) {}), ENOENT);
}

// Lines over the limit are passed over, also when they run across many reads
// or end the file; the limit counts the line without its terminator.
TEST(FileSystemTest, ForEachLinePassesOverLinesLongerThanTheLimit) {
  TestDir dir;
  const std::string huge(300000, 'y');
  // With a limit of 10, "0123456789" (10 bytes, the CR not counted) is kept and "0123456789a" (11
  // bytes) is dropped; both huge lines are dropped, the one ending in CRLF and the one ending the
  // file; the empty line between them is kept.
  dir.Touch("f", "0123456789\r\n0123456789a\nok\n" + huge + "\r\n0123456789\n\n" + huge);
  std::vector<std::string> lines;
  EXPECT_EQ(fs::ForEachLine(dir.Path("f"), 10, 1 << 30, [&](std::string_view l) { lines.emplace_back(l); }), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"0123456789", "ok", "0123456789", ""}));
}

// A line of exactly the limit is one line also when its carriage return ends
// one read and its line feed starts the next. The return falls just before
// 1 MiB, so that reads of any power of two up to that size split the pair.
TEST(FileSystemTest, ForEachLineTakesALineOfTheLimitWhoseEndIsSplitBetweenReads) {
  constexpr std::size_t kLimit = 32 * 1024;
  constexpr std::size_t kReturnAt = (std::size_t{1} << 20) - 1;
  std::string text;
  while (text.size() + 100 <= kReturnAt - kLimit) text += std::string(99, 'f') + "\n";
  // Pads with 6 'g' and a LF up to kReturnAt - kLimit = 1015807, so the 32768-byte line that
  // follows puts its CR at offset 1048575.
  text += std::string(kReturnAt - kLimit - text.size() - 1, 'g') + "\n";
  const std::string line(kLimit, 'x');
  text += line + "\r\nend";
  ASSERT_EQ(text.find('\r'), kReturnAt);
  TestDir dir;
  std::vector<std::string> lines;
  EXPECT_EQ(fs::ForEachLine(dir.Touch("f", text), kLimit, 1 << 30, [&](std::string_view l) { lines.emplace_back(l); }),
            0);
  // Only the last two lines are checked; the filler lines before them are not.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], line);
  EXPECT_EQ(lines.back(), "end");
}

// A hole of a sparse file reads as zeros that are not stored: it is never
// read, and the line it falls into is passed over like a line too long; the
// lines around it are read. Only the few blocks that hold data are read.
TEST(FileSystemTest, ForEachLineReadsAroundTheHolesOfASparseFile) {
  TestDir dir;
  const std::string path = dir.Touch("f");
  // pwrite at an offset into the existing file, so the gaps between the writes stay unallocated
  // holes.
  const auto writeAt = [&](long long offset, std::string_view data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, data.data(), data.size(), offset), static_cast<ssize_t>(data.size()));
    ::close(fd);
  };
  // "cut" has no line feed, so its line runs through the 64 MiB hole into "short" and is dropped
  // with it; "last" is kept, and the second "cut" runs through the next hole into "too".
  writeAt(0, "first\ncut");
  writeAt(64LL << 20, "short\nlast\ncut");
  writeAt(128LL << 20, "too\n");                        // the file now ends with this data
  ASSERT_EQ(::truncate(path.c_str(), 192LL << 20), 0);  // and then with a hole
  std::vector<std::string> lines;
  int reads = 0;
  // Counts every Read call the fs layer makes while the hook is in place; returning 0 lets each
  // call go ahead.
  const ScopedHook count([&](fs::Call call, const std::string&) {
    reads += call == fs::Call::Read;
    return 0;
  });
  // The file is 192 MiB, below both limits of 1 GiB, so every dropped line is dropped because of a
  // hole and not because of its length.
  EXPECT_EQ(fs::ForEachLine(path, 1 << 30, 1LL << 30, [&](std::string_view l) { lines.emplace_back(l); }), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "last"}));
  EXPECT_LT(reads, 10);
}

// The file is 8 bytes: a limit of 7 rejects it with kFileTooLarge before any line is passed on,
// and a limit of 8 accepts it, so the count of 2 comes from the second call alone.
TEST(FileSystemTest, ForEachLineReadsNothingOfAFileLargerThanTheLimit) {
  TestDir dir;
  const std::string path = dir.Touch("f", "one\ntwo\n");
  int lines = 0;
  EXPECT_EQ(fs::ForEachLine(path, 100, 7, [&](std::string_view) { ++lines; }), fs::kFileTooLarge);
  EXPECT_EQ(fs::ForEachLine(path, 100, 8, [&](std::string_view) { ++lines; }), 0);
  EXPECT_EQ(lines, 2);
}

// A symlink is refused even though it points to a regular file, and so is a folder; the file read
// by its own path gives its one unterminated line.
TEST(FileSystemTest, ForEachLineReadsOnlyRegularFiles) {
  TestDir dir;
  const std::string file = dir.Touch("f", "line");
  ASSERT_EQ(::symlink(file.c_str(), dir.Path("link").c_str()), 0);
  dir.MakeFolder("folder");
  int lines = 0;
  const auto count = [&](std::string_view) { ++lines; };
  EXPECT_EQ(fs::ForEachLine(dir.Path("link"), 100, 1 << 30, count), fs::kNotRegularFile);
  EXPECT_EQ(fs::ForEachLine(dir.Path("folder"), 100, 1 << 30, count), fs::kNotRegularFile);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(fs::ForEachLine(file, 100, 1 << 30, count), 0);
  EXPECT_EQ(lines, 1);
}

// Names that start with a dot other than "." and ".." are listed; a missing folder gives ENOENT,
// and an EACCES injected on the listing call is passed back.
TEST(FileSystemTest, ForEachNameListsEveryNameButTheDotEntries) {
  TestDir dir;
  dir.Touch("a.txt");
  dir.Touch(".hidden");
  dir.MakeFolder("sub");
  std::set<std::string> names;
  EXPECT_EQ(fs::ForEachName(dir.Path(), [&](std::string_view name) { names.emplace(name); }), 0);
  EXPECT_EQ(names, (std::set<std::string>{"a.txt", ".hidden", "sub"}));
  EXPECT_EQ(fs::ForEachName(dir.Path("missing"), [](std::string_view) {}), ENOENT);
  const ScopedFault unreadable(fs::Call::ListFolder, dir.Path(), EACCES);
  EXPECT_EQ(fs::ForEachName(dir.Path(), [](std::string_view) {}), EACCES);
}

TEST(FileSystemTest, AListingNamesEveryEntryOnceWithTheKindItTells) {
  TestDir dir;
  dir.Touch("folder/file.txt");
  dir.Touch("folder/.hidden");
  dir.MakeFolder("folder/sub");
  // The link target is relative and resolves to folder/file.txt, yet the entry must be reported as
  // a link.
  ASSERT_EQ(::symlink("file.txt", dir.Path("folder/link").c_str()), 0);
  std::map<std::string, std::string> entries;
  EXPECT_EQ(fs::ForEachEntry(dir.Path("folder"),
                             [&](std::string_view name, std::optional<fs::Kind> kind) {
                               fs::Kind looked{};
                               // Where the listing does not tell, a look does.
                               if (!kind) {
                                 EXPECT_EQ(fs::KindAt(dir.Path("folder/" + std::string(name)), looked), 0);
                               }
                               const char* kinds[] = {"file", "folder", "link"};
                               // Appending instead of assigning makes a name reported twice show
                               // as e.g. "filefile", so the map check also proves that each entry
                               // came once; the table's order must match fs::Kind's numeric
                               // values.
                               entries[std::string(name)] += kinds[int(kind.value_or(looked))];
                             }),
            0);
  EXPECT_EQ(entries, (std::map<std::string, std::string>{
                         {".hidden", "file"}, {"file.txt", "file"}, {"link", "link"}, {"sub", "folder"}}));
  std::set<std::string> names;
  EXPECT_EQ(fs::ForEachName(dir.Path("folder"), [&](std::string_view name) { names.emplace(name); }), 0);
  EXPECT_EQ(names, (std::set<std::string>{".hidden", "file.txt", "link", "sub"}));

  // The callback fails the test if a failed listing ever passes on a name.
  const auto count = [&](const std::string& path) {
    return fs::ForEachName(path, [](std::string_view) { ADD_FAILURE() << "a name from a failed listing"; });
  };
  EXPECT_EQ(count(dir.Path("missing")), ENOENT);
  // A regular file in place of a folder gives ENOTDIR.
  EXPECT_EQ(count(dir.Path("folder/file.txt")), ENOTDIR);
  const ScopedFault locked(fs::Call::ListFolder, "folder", EACCES);
  EXPECT_EQ(count(dir.Path("folder")), EACCES);
}

}  // namespace

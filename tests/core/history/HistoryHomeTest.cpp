/*
 * Tests how HistoryHome chooses the folder for the run history. It uses the program's own folder
 * when its write check passes, and otherwise a subfolder under the XDG data home or under the
 * home's .local/share; the program folder is kept when neither is usable. A table drives the rule,
 * with the program folder's access check made to fail by fault injection, and one test uses a real
 * read-only tmpfs where mounting is allowed. Two run tests check that a batch rename creates a
 * missing home with mode 0700 and can be undone from it, and that a parent that cannot be created
 * stops the run before any rename.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "core/history/HistoryHome.h"
#include "core/run/BatchRename.h"
#include "core/run/Undo.h"
#include "support/FaultInjection.h"
#include "support/RunFixture.h"

using namespace quenlo;

namespace {

// A fixed run time, so that the test can recompute the log's stamp with HistoryStamp.
constexpr std::time_t kNow = 1273000000;

// The two environment values are passed as arguments and are not read from the environment.
struct HomeCase {
  const char* label;
  int programFolderError;   // what the write check of the program's folder answers
  const char* xdgDataHome;  // nullptr: unset
  const char* home;
  const char* expected;  // "@" stands for the program's folder, without its separator
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.label; }

// Empty or relative XDG data homes and an empty home are not usable, and a trailing separator on
// either is not doubled.
const HomeCase kHomeCases[] = {
    {"writable_program_folder_keeps_the_history", 0, "/data", "/home/u", "@/"},
    {"read_only_medium_uses_the_xdg_data_home", EROFS, "/data", "/home/u", "/data/quenlo-rename/"},
    {"xdg_data_home_with_a_trailing_separator", EACCES, "/data/", "/home/u", "/data/quenlo-rename/"},
    {"unset_xdg_data_home_falls_back_to_the_home", EACCES, nullptr, "/home/u", "/home/u/.local/share/quenlo-rename/"},
    {"empty_xdg_data_home_counts_as_unset", EACCES, "", "/home/u/", "/home/u/.local/share/quenlo-rename/"},
    {"relative_xdg_data_home_is_ignored", EACCES, "data", "/home/u", "/home/u/.local/share/quenlo-rename/"},
    {"no_usable_home_keeps_the_program_folder", EROFS, nullptr, "", "@/"},
};

class HistoryHomeTest : public testing::TestWithParam<HomeCase> {};

TEST_P(HistoryHomeTest, FollowsTheRule) {
  const HomeCase& c = GetParam();
  TestDir dir;
  const std::string program = dir.MakeFolder("lib/quenlo-rename");
  std::optional<ScopedFault> readOnly;
  // With 0 no fault is set, and the real access check of the program folder answers.
  if (c.programFolderError) readOnly.emplace(fs::Call::Access, "lib/quenlo-rename", c.programFolderError);
  std::string expected = c.expected;
  // MakeFolder's path ends in a separator; the "@" expansion drops it, and the case's text
  // supplies one again.
  if (expected.front() == '@') expected = program.substr(0, program.size() - 1) + expected.substr(1);
  EXPECT_EQ(HistoryHome(program, c.xdgDataHome, c.home), expected);
  // Given without its trailing separator, the folder comes back with it.
  EXPECT_EQ(HistoryHome(program.substr(0, program.size() - 1), c.xdgDataHome, c.home), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, HistoryHomeTest, testing::ValuesIn(kHomeCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(HistoryHomeTest, AProgramOnARealReadOnlyMountKeepsItsHistoryInTheDataHome) {
  TestDir medium;
  // Mounting needs privilege, so the test is skipped wherever the mount fails.
  if (::mount("none", medium.Path().c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a read-only tmpfs here (" << std::strerror(errno)
                 << "); the injected read-only folder above stands in";
  // Unmounts when the test ends, also after a failed check, and checks that the unmount worked.
  struct Unmount {
    std::string path;
    ~Unmount() { EXPECT_EQ(::umount(path.c_str()), 0); }
  } unmount{medium.Path()};
  EXPECT_EQ(HistoryHome(medium.Path(), "/data", "/home/u"), "/data/quenlo-rename/");
}

// Keeps the setuid, setgid and sticky bits as well, so a check against 0700 rules out any extra
// bit.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(HistoryHomeTest, ARunCreatesAMissingHomePrivatelyAndItsRunCanBeUndone) {
  RunFixture f;
  const ScopedFault readOnly(fs::Call::Access, f.app, EROFS);
  // Points the XDG data home at a folder in the test directory that does not exist yet.
  const std::string fallback = HistoryHome(f.app, f.dir.Path("data/share").c_str(), "/home/u");
  ASSERT_EQ(fallback, f.dir.Path("data/share/quenlo-rename/"));
  // Before the first run the undo finds nothing, and creates nothing.
  EXPECT_TRUE(ListHistoryLogs(fallback).empty());
  EXPECT_FALSE(f.dir.Exists("data"));

  RenameList list;
  f.Plan(list, {{"a.txt", "b.txt"}});
  BatchRenameFiles(list, fallback, kNow);
  // The list keeps what is still to be done: 0 after a full run, and 1 when the run is stopped, as
  // in the next test.
  EXPECT_EQ(list.Count(), 0u);
  // Every folder that the run created must be private, not only the last one.
  for (const char* created : {"data", "data/share", "data/share/quenlo-rename"})
    EXPECT_EQ(ModeOf(f.dir.Path(created)), 0700u) << created;
  EXPECT_TRUE(f.dir.Exists("data/share/quenlo-rename/his.bin"));
  EXPECT_FALSE(f.dir.Exists("app/history"));

  const std::string stamp = HistoryStamp(kNow);
  ASSERT_EQ(ListHistoryLogs(fallback), std::vector<std::string>{stamp});
  // Reading the log by its stamp and undoing it puts a.txt back under its old name.
  UndoLog rows(fallback, stamp);
  rows.Read();
  ASSERT_TRUE(rows.Undo());
  EXPECT_EQ(f.Content("a.txt"), "a.txt");
}

// Making "data" fails with ENOSPC; the error text must contain that path, and the file is neither
// renamed nor removed from the list.
TEST(HistoryHomeTest, AParentThatCannotBeCreatedIsReportedWithItsPath) {
  RunFixture f;
  const std::string home = f.dir.Path("data/quenlo-rename/");
  const ScopedFault noRoom(fs::Call::MakeFolder, f.dir.Path("data"), ENOSPC);
  RenameList list;
  f.Plan(list, {{"a.txt", "b.txt"}});
  try {
    BatchRenameFiles(list, home, kNow);
    FAIL() << "no error";
  } catch (const HistoryError& error) {
    EXPECT_NE(std::string(error.what()).find(f.dir.Path("data")), std::string::npos) << error.what();
  }
  EXPECT_EQ(f.Content("a.txt"), "a.txt");
  EXPECT_EQ(list.Count(), 1u);
}

}  // namespace

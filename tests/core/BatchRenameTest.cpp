/*
 * Tests BatchRenameFiles on real files. BatchFixture plans old-to-new names, runs the batch at the
 * fixed time kNow, and reads back file contents, entry statuses and the history log written for
 * that second. A successful entry leaves the list; a failed one stays with a status text and an
 * error number. Each success gets a line in the log, and the log's path is registered in the app
 * folder's his.bin index. ScopedFault injects errno values into named filesystem calls, while the
 * last two tests use a real tiny tmpfs and a killed child process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "BatchRename.h"
#include "FaultInjection.h"
#include "History.h"
#include "RunFixture.h"

using namespace quenlo;

namespace {

// A fixed clock makes HistoryStamp(kNow) known in advance, so tests can compute the log path, and
// repeated runs in one test share one log.
constexpr std::time_t kNow = 1273000000;

// A batch run over one list, kept to look at afterwards.
struct BatchFixture : RunFixture {
  RenameList list;

  // With create false the entry is planned but its file is not made, which gives the
  // missing-original case.
  void Plan(Plans plans, bool create = true) { RunFixture::Plan(list, plans, create); }
  void Run() { BatchRenameFiles(list, app, kNow); }
  // Each remaining entry as old name plus extension, a colon and its status; an entry with an
  // empty status reads like "a:".
  std::vector<std::string> Statuses() {
    std::vector<std::string> statuses;
    for (std::size_t i = 0; i < list.Count(); ++i)
      statuses.push_back(list.EntryAt(i).OldName + list.EntryAt(i).OldExt + ":" + list.EntryAt(i).Status);
    return statuses;
  }
  std::vector<HistoryLine> Log() { return ReadHistoryLog(app, HistoryStamp(kNow)); }
  // A log line pairs the full old path with only the new name and extension.
  HistoryLine Line(const std::string& oldName, const std::string& newName) {
    return {dir.Path("files/" + oldName), newName};
  }
};

// The run walks from the bottom row up, so the log lists c, b, a although they were planned a, b,
// c. b.jpg renamed to its own name still counts as a success and is logged.
TEST(BatchRenameTest, EverySuccessLeavesTheListAndIsLoggedInWalkOrder) {
  BatchFixture f;
  f.Plan({{"a.jpg", "trip_001.jpg"}, {"b.jpg", "b.jpg"}, {"c.jpg", "trip_003.png"}});
  f.Run();
  EXPECT_EQ(f.list.Count(), 0u);
  EXPECT_EQ(f.Content("trip_001.jpg"), "a.jpg");
  EXPECT_EQ(f.Content("b.jpg"), "b.jpg");
  EXPECT_EQ(f.Content("trip_003.png"), "c.jpg");
  EXPECT_EQ(f.Log(), (std::vector<HistoryLine>{f.Line("c.jpg", "trip_003.png"), f.Line("b.jpg", "b.jpg"),
                                               f.Line("a.jpg", "trip_001.jpg")}));
  // The index gains exactly one line: the log's path followed by CRLF.
  EXPECT_EQ(f.dir.Read("app/his.bin"), HistoryLogPath(f.app, HistoryStamp(kNow)) + "\r\n");
}

// No rename replaces an existing file. swap1 and swap2 each find the other's name taken. same2 is
// walked first and takes target, so same1 then fails. keep's new name leads into a sub folder this
// test never makes.
TEST(BatchRenameTest, FailuresStayWithTheirReasonAndNothingIsReplaced) {
  BatchFixture f;
  // Its file is never created, so its status is the longer one that names the missing original.
  f.Plan({{"gone.txt", "x.txt"}}, false);
  f.Plan({{"swap1", "swap2"}, {"swap2", "swap1"}, {"same1", "target"}, {"same2", "target"}, {"keep", "sub/x"}});
  f.Run();
  EXPECT_EQ(f.Statuses(), (std::vector<std::string>{"gone.txt:失败：原文件不存在", "swap1:失败", "swap2:失败",
                                                    "same1:失败", "keep:失败"}));
  EXPECT_EQ(f.Content("swap1"), "swap1");
  EXPECT_EQ(f.Content("swap2"), "swap2");
  EXPECT_EQ(f.Content("target"), "same2") << "the lower entry gets the name";
  EXPECT_EQ(f.Content("same1"), "same1");
  EXPECT_EQ(f.Log(), std::vector<HistoryLine>{f.Line("same2", "target")});
}

// Each failed entry keeps the system's error beside its status text, and the
// run tells its progress before every entry, from the bottom row up.
TEST(BatchRenameTest, FailedEntriesKeepTheErrorAndEveryEntryIsReported) {
  BatchFixture f;
  f.Plan({{"gone", "x"}}, false);
  f.Plan({{"taken", "other"}, {"other", "other2"}, {"denied", "d2"}, {"fine", "fine2"}});
  f.dir.Touch("files/other2");
  // Renaming files/denied fails with EROFS, as on a read-only filesystem.
  const ScopedFault readOnly(fs::Call::Rename, "files/denied", EROFS);
  using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
  Pairs reported;
  // The callback gets (done, total) before each entry, so for five entries done runs 0 to 4 and
  // never equals total.
  BatchRenameFiles(f.list, f.app, kNow, [&](std::size_t done, std::size_t total) { reported.emplace_back(done, total); });
  std::vector<std::pair<std::string, int>> errors;
  for (std::size_t i = 0; i < f.list.Count(); ++i)
    errors.emplace_back(f.list.EntryAt(i).OldName, f.list.EntryAt(i).FailureError);
  // taken fails with EEXIST because other exists, and other fails too because other2 was touched.
  // fine succeeds and leaves the list, and the four failures stay in list order with their errno.
  EXPECT_EQ(errors, (std::vector<std::pair<std::string, int>>{
                        {"gone", ENOENT}, {"taken", EEXIST}, {"other", EEXIST}, {"denied", EROFS}}));
  EXPECT_EQ(reported, (Pairs{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));
}

// Because the walk starts at the bottom, in f the entry 2 to 3 runs first and frees 2 for 1 to 2.
// In g the order is reversed: 1 to 2 meets the existing 2 and fails, and a second run finishes it.
TEST(BatchRenameTest, AChainCompletesInOneRunOnlyWhenTheFreedNameIsTakenLater) {
  BatchFixture f;
  f.Plan({{"1", "2"}, {"2", "3"}});  // the lower entry frees "2" first
  f.Run();
  EXPECT_EQ(f.list.Count(), 0u);
  EXPECT_EQ(f.Content("3"), "2");
  EXPECT_EQ(f.Content("2"), "1");

  BatchFixture g;
  g.Plan({{"2", "3"}, {"1", "2"}});
  g.Run();
  EXPECT_EQ(g.Statuses(), std::vector<std::string>{"1:失败"});
  g.Run();
  EXPECT_EQ(g.list.Count(), 0u);
  EXPECT_EQ(g.Content("2"), "1");
  // Both runs append to the same log, but each run registers it, so his.bin holds the path twice
  // and ListHistoryLogs returns two stamps.
  EXPECT_EQ(g.Log().size(), 2u) << "both runs of one second share one log";
  const std::string log = HistoryLogPath(g.app, HistoryStamp(kNow));
  EXPECT_EQ(g.dir.Read("app/his.bin"), log + "\r\n" + log + "\r\n");
  EXPECT_EQ(ListHistoryLogs(g.app).size(), 2u);
}

// With the subfolder present the file moves into it, yet the log keeps only b.txt, without the
// folder.
TEST(BatchRenameTest, ANameLeadingIntoASubfolderMovesTheFileAndLogsItsFinalName) {
  BatchFixture f;
  f.dir.MakeFolder("files/sub");
  f.Plan({{"a.txt", "sub/b.txt"}});
  f.Run();
  EXPECT_EQ(f.Content("sub/b.txt"), "a.txt");
  EXPECT_EQ(f.Log(), std::vector<HistoryLine>{f.Line("a.txt", "b.txt")});
}

// A run with no success still creates the log, empty, and registers it.
TEST(BatchRenameTest, ARunWithoutSuccessLeavesAnEmptyRegisteredLog) {
  BatchFixture f;
  f.Plan({{"gone", "x"}}, false);
  f.Run();
  EXPECT_EQ(f.dir.Read("app/history/" + HistoryStamp(kNow) + ".txt"), "");
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)});
}

// A file where the history folder belongs raises HistoryError whose message holds that path. The
// file keeps its name, the entry's status stays empty and his.bin is never created.
TEST(BatchRenameTest, AFileInThePlaceOfTheHistoryFolderStopsTheRunBeforeAnyFileIsTouched) {
  BatchFixture f;
  f.dir.Touch("app/history", "not a folder");
  f.Plan({{"a", "b"}});
  try {
    f.Run();
    FAIL() << "no error";
  } catch (const HistoryError& error) {
    EXPECT_NE(std::string(error.what()).find(f.app + "history"), std::string::npos) << error.what();
  }
  EXPECT_EQ(f.Content("a"), "a");
  EXPECT_EQ(f.Statuses(), std::vector<std::string>{"a:"});
  EXPECT_FALSE(f.dir.Exists("app/his.bin"));
}

// Each line is written before its rename, so when entry 2's line cannot be written its file stays
// as it was. The lines already written remain, and the log is still registered before the error
// propagates.
TEST(BatchRenameTest, AFullDiskStopsTheRunButKeepsAndRegistersEveryRecord) {
  BatchFixture f;
  f.Plan({{"1", "n1"}, {"2", "n2"}, {"3", "n3"}, {"4", "n4"}});
  const ScopedFault diskFull(fs::Call::Write, "history", ENOSPC, 2);
  EXPECT_THROW(f.Run(), HistoryError);
  // Entries 4 and 3 were renamed; entry 2's line did not fit, so its file
  // keeps its name, like entry 1 which was never reached.
  EXPECT_EQ(f.Statuses(), (std::vector<std::string>{"1:", "2:"}));
  EXPECT_EQ(f.Content("n4"), "4");
  EXPECT_EQ(f.Content("n3"), "3");
  EXPECT_EQ(f.Content("2"), "2");
  EXPECT_EQ(f.Log(), (std::vector<HistoryLine>{f.Line("4", "n4"), f.Line("3", "n3")}));
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)});
}

// When the log's sync fails after the renames, the error is thrown only after registration: the
// list is empty, the line is there and the log is listed.
TEST(BatchRenameTest, AFailureToSaveTheLogIsReportedAfterTheLogIsRegistered) {
  BatchFixture f;
  f.Plan({{"1", "n1"}});
  const ScopedFault syncFails(fs::Call::Sync, "history", EIO);
  EXPECT_THROW(f.Run(), HistoryError);
  EXPECT_EQ(f.list.Count(), 0u);
  EXPECT_EQ(f.Log(), std::vector<HistoryLine>{f.Line("1", "n1")});
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)});
}

// Bars, line breaks, trailing blanks and bytes that are not valid UTF-8 must survive both the
// rename and the log. They are expected in reverse plan order because of the bottom-up walk.
TEST(BatchRenameTest, OddNamesSurviveTheRunAndReadBackExactly) {
  BatchFixture f;
  const std::vector<std::pair<std::string, std::string>> names = {
      {"a|b.txt", "c|d.txt"}, {"line\nbreak", "new\r\nline"}, {"trailing  ", "blanks \t"}, {"\xff\xfe.bin", "\xe4\xb8.bin"}};
  for (const auto& [oldName, newName] : names) f.Plan({{oldName, newName}});
  f.Run();
  ASSERT_EQ(f.list.Count(), 0u);
  std::vector<HistoryLine> expected;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    EXPECT_EQ(f.Content(it->second), it->first);
    expected.push_back(f.Line(it->first, it->second));
  }
  EXPECT_EQ(f.Log(), expected);
}

// Mounting needs privileges, so the test is skipped where the mount fails. The 16 KiB tmpfs serves
// as the app folder and cannot hold log lines for all 400 long names.
TEST(BatchRenameTest, ARealFullDiskLosesNoRecord) {
  TestDir small;
  if (::mount("none", small.Path().c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); the injected full disk above stands in";
  // Unmounts on scope exit, even after a failed expectation.
  struct Unmount {
    std::string path;
    ~Unmount() { EXPECT_EQ(::umount(path.c_str()), 0); }
  } unmount{small.Path()};
  BatchFixture f;
  std::vector<std::string> names;
  for (int i = 0; i < 400; ++i) {
    const std::string name = std::string(60, 'x') + std::to_string(i);
    f.Plan({{name, name + ".renamed"}});
  }
  EXPECT_THROW(BatchRenameFiles(f.list, small.Path(), kNow), HistoryError);
  const std::vector<HistoryLine> log = ReadHistoryLog(small.Path(), HistoryStamp(kNow));
  EXPECT_GT(log.size(), 0u);
  // Exactly the entries with a logged line left the list, and each logged new name exists on disk.
  EXPECT_EQ(f.list.Count(), 400 - log.size());
  for (const HistoryLine& line : log) EXPECT_TRUE(f.dir.Exists("files/" + line.NewNameExt)) << line.NewNameExt;
}

// The strongest promise: whenever the program dies, every renamed file has its
// line in the log.
TEST(BatchRenameTest, AKilledRunLeavesEveryRenamedFileWithItsLine) {
  BatchFixture f;
  // Enough files that the child is still renaming when the parent kills it.
  constexpr int kFiles = 20000;
  for (int i = 0; i < kFiles; ++i) f.dir.Touch("files/old" + std::to_string(i));
  for (int i = 0; i < kFiles; ++i) {
    f.list.AddFiles({f.dir.Path("files/old" + std::to_string(i))});
    f.list.EntryAt(f.list.Count() - 1).NewName = "new" + std::to_string(i);
  }
  const std::string log = HistoryLogPath(f.app, HistoryStamp(kNow));
  // The run happens in a forked child so SIGKILL can stop it mid-way, with no chance to clean up
  // or flush anything beyond what is already written.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    f.Run();
    ::_exit(0);
  }
  // Polls until the log holds at least 20000 bytes, well into the run, then kills the child.
  while (!std::filesystem::exists(log) || std::filesystem::file_size(log) < 20000)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be killed";

  std::set<std::string> logged;
  for (const HistoryLine& line : ReadHistoryLog(f.app, HistoryStamp(kNow))) logged.insert(line.NewNameExt);
  std::size_t renamed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(f.dir.Path("files"))) {
    const std::string name = entry.path().filename().string();
    // Only files whose names begin with "new" were renamed.
    if (name.rfind("new", 0) != 0) continue;
    ++renamed;
    EXPECT_TRUE(logged.count(name)) << name << " was renamed without its line";
  }
  EXPECT_GT(renamed, 0u);
  // The loop above proves every renamed file is logged; this bounds the other direction to one
  // line whose rename had not happened yet.
  EXPECT_LE(logged.size(), renamed + 1) << "at most the line of the rename under way when killed";
}

}  // namespace

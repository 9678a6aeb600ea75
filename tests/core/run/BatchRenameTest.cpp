#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "core/history/History.h"
#include "core/list/FailureReason.h"
#include "core/rules/Replacement.h"
#include "core/run/BatchRename.h"
#include "core/run/Undo.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/OtherWindow.h"
#include "support/RunFixture.h"

using namespace quenlo;

namespace {

constexpr std::time_t kNow = 1273000000;

// A batch run over one list, kept to look at afterwards.
struct BatchFixture : RunFixture {
  RenameList list;

  void Plan(Plans plans, bool create = true) { RunFixture::Plan(list, plans, create); }
  void Run() { BatchRenameFiles(list, app, kNow); }
  std::vector<std::string> Statuses() {
    std::vector<std::string> statuses;
    for (std::size_t i = 0; i < list.Count(); ++i)
      statuses.push_back(list.EntryAt(i).OldName + list.EntryAt(i).OldExt + ":" + list.EntryAt(i).Status);
    return statuses;
  }
  std::vector<HistoryLine> Log() { return ReadHistoryLog(app, HistoryStamp(kNow)); }
  HistoryLine Line(const std::string& oldName, const std::string& newName) {
    return {dir.Path("files/" + oldName), newName};
  }
};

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
  EXPECT_EQ(f.dir.Read("app/his.bin"), HistoryLogPath(f.app, HistoryStamp(kNow)) + "\r\n");
}

TEST(BatchRenameTest, FailuresStayWithTheirReasonAndNothingIsReplaced) {
  BatchFixture f;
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
  const ScopedFault readOnly(fs::Call::Rename, "files/denied", EROFS);
  using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
  Pairs reported;
  BatchRenameFiles(f.list, f.app, kNow,
                   [&](std::size_t done, std::size_t total) { reported.emplace_back(done, total); });
  std::vector<std::pair<std::string, int>> errors;
  for (std::size_t i = 0; i < f.list.Count(); ++i)
    errors.emplace_back(f.list.EntryAt(i).OldName, f.list.EntryAt(i).FailureError);
  EXPECT_EQ(errors, (std::vector<std::pair<std::string, int>>{
                        {"gone", ENOENT}, {"taken", EEXIST}, {"other", EEXIST}, {"denied", EROFS}}));
  EXPECT_EQ(reported, (Pairs{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));
}

// Stopped before its third entry, once progress has heard of it: the two
// entries tried are done as in a whole run (a success logged and registered,
// a failure with this run's text), the three not reached keep their files and
// plans and lose a failure text of an earlier run, and undoing the log brings
// back exactly the part that ran.
TEST(BatchRenameTest, AStoppedRunKeepsWhatItDidAndLeavesTheRestUntried) {
  BatchFixture f;
  f.Plan({{"a", "a2"}, {"b", "b2"}, {"c", "c2"}, {"taken", "d"}, {"e", "e2"}});
  f.dir.Touch("files/d");
  f.list.EntryAt(0).Status = kStatusRenameFailed;  // left by an earlier run
  f.list.EntryAt(0).FailureError = EACCES;
  f.list.EntryAt(1).Status = kStatusRenameFailed;
  f.list.EntryAt(1).FailureFault = NameFault::HoldsSeparator;
  std::size_t heard = 0;
  BatchRenameFiles(
      f.list, f.app, kNow, [&](std::size_t done, std::size_t) { heard = done; }, kHistoryLockWait,
      [&] { return heard == 2; });
  EXPECT_EQ(f.Statuses(), (std::vector<std::string>{"a:", "b:", "c:", "taken:失败"}));
  EXPECT_EQ(f.list.EntryAt(0).FailureError, 0);
  EXPECT_EQ(f.list.EntryAt(1).FailureFault, NameFault::None);
  EXPECT_EQ(f.list.EntryAt(2).NewName, "c2");
  for (const char* name : {"a", "b", "c", "taken"}) EXPECT_EQ(f.Content(name), name);
  EXPECT_EQ(f.Content("e2"), "e");
  EXPECT_EQ(f.Log(), std::vector<HistoryLine>{f.Line("e", "e2")});
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)});

  auto rows = UndoRowsOf(f.Log());
  EXPECT_TRUE(UndoRows(rows, f.app, HistoryStamp(kNow)));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(f.Content("e"), "e");
  EXPECT_FALSE(f.dir.Exists("files/e2"));
}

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
  EXPECT_EQ(g.Log().size(), 2u) << "both runs of one second share one log";
  const std::string log = HistoryLogPath(g.app, HistoryStamp(kNow));
  EXPECT_EQ(g.dir.Read("app/his.bin"), log + "\r\n") << "registered once";
  EXPECT_EQ(ListHistoryLogs(g.app), std::vector<std::string>{HistoryStamp(kNow)});
}

// A planned name that is no file name is never tried: a name holding "/"
// would move the file out of its folder, where its log line, which holds the
// final name only, cannot lead the undo. The entry stays with the reason and
// the log gets no line for it.
TEST(BatchRenameTest, APlannedNameThatIsNoFileNameMovesNothingAndWritesNoLine) {
  BatchFixture f;
  f.dir.MakeFolder("files/sub");
  f.dir.MakeFolder("files/2024/05");
  f.Plan({{"a.txt", "../a.txt"},
          {"b.txt", "sub/b.txt"},
          {"c", "2024/05/01"},
          {"d", "."},
          {"e", ".."},
          {"f.txt", "g.txt"}});
  f.Run();
  std::vector<std::string> reasons;
  for (std::size_t i = 0; i < f.list.Count(); ++i) reasons.push_back(FailureReason(f.list.EntryAt(i)));
  EXPECT_EQ(f.Statuses(), (std::vector<std::string>{"a.txt:失败", "b.txt:失败", "c:失败", "d:失败", "e:失败"}));
  EXPECT_EQ(reasons, (std::vector<std::string>{"文件名不能包含“/”", "文件名不能包含“/”", "文件名不能包含“/”",
                                               "不是有效的文件名", "不是有效的文件名"}));
  for (const char* name : {"a.txt", "b.txt", "c", "d", "e"}) EXPECT_EQ(f.Content(name), name);
  for (const char* moved : {"a.txt", "files/sub/b.txt", "files/2024/05/01"}) EXPECT_FALSE(f.dir.Exists(moved)) << moved;
  EXPECT_EQ(f.Log(), std::vector<HistoryLine>{f.Line("f.txt", "g.txt")});

  // A later failure of another kind tells its own reason.
  f.list.EntryAt(0).NewName = "g";
  f.Run();
  EXPECT_EQ(FailureReason(f.list.EntryAt(0)), "目标位置已有同名文件");
}

// Typing the parent folder into a replacement: the rule keeps the names, and
// every file the run renames stays in its folder with its line.
TEST(BatchRenameTest, AReplacementWithTheParentFolderLeavesEveryFileInItsFolder) {
  BatchFixture f;
  f.list.AddFiles({f.dir.Touch("files/a/IMG_0001.JPG", "1"), f.dir.Touch("files/a/IMG_0002.JPG", "2")});
  ApplyReplace(f.list, {"IMG_", "../", false});
  f.Run();
  EXPECT_EQ(f.list.Count(), 0u);
  EXPECT_EQ(f.Content("a/IMG_0001.JPG"), "1");
  EXPECT_EQ(f.Content("a/IMG_0002.JPG"), "2");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.Path("files")), {}), 1) << "only a/";
  const std::vector<HistoryLine> log = f.Log();
  EXPECT_EQ(log.size(), 2u);
  for (const HistoryLine& line : log)
    EXPECT_TRUE(f.dir.Exists("files/a/" + line.NewNameExt) && IsUndoable(line)) << line.NewNameExt;
}

// A folder and what it holds are renamed in one run, whichever way the list
// is ordered: each folder goes after everything inside it, and the log holds
// the renames in the order they happened.
TEST(BatchRenameTest, AFolderAndWhatItHoldsAreRenamedInOneRunInEitherListOrder) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "folders below their contents" : "folders above their contents");
    BatchFixture f;
    f.dir.Touch("files/A/x.txt", "x");
    f.dir.Touch("files/A/B/y.txt", "y");
    f.TakeTree(f.list);  // A/, A/x.txt, A/B/, A/B/y.txt
    ASSERT_EQ(f.list.Count(), 4u);
    if (reversed) f.list.Reorder({3, 2, 1, 0});
    f.PlanName(f.list, "A", "甲");
    f.PlanName(f.list, "A/x.txt", "x2.txt");
    f.PlanName(f.list, "A/B", "乙.2020");
    f.PlanName(f.list, "A/B/y.txt", "y2.txt");
    f.Run();
    EXPECT_EQ(f.list.Count(), 0u);
    EXPECT_EQ(f.Snapshot(),
              (std::map<std::string, std::string>{
                  {"甲", "folder"}, {"甲/x2.txt", "x"}, {"甲/乙.2020", "folder"}, {"甲/乙.2020/y2.txt", "y"}}));
    const std::vector<HistoryLine> inside = {f.Line("A/B/y.txt", "y2.txt"), f.Line("A/B", "乙.2020"),
                                             f.Line("A/x.txt", "x2.txt")};
    std::vector<HistoryLine> expected = reversed ? std::vector<HistoryLine>{inside[2], inside[0], inside[1]} : inside;
    expected.push_back(f.Line("A", "甲"));
    EXPECT_EQ(f.Log(), expected);
  }
}

// The entries inside a folder were renamed before it, and keep their new
// names when the folder's own rename fails; its row tells why.
TEST(BatchRenameTest, AFolderWhoseRenameFailsLeavesWhatItHoldsRenamed) {
  BatchFixture f;
  f.dir.Touch("files/A/x.txt", "x");
  f.dir.Touch("files/taken", "taken");
  f.TakeTree(f.list);
  f.PlanName(f.list, "A", "taken");
  f.PlanName(f.list, "A/x.txt", "x2.txt");
  f.PlanName(f.list, "taken", "taken");
  f.Run();
  ASSERT_EQ(f.list.Count(), 1u);
  EXPECT_TRUE(f.list.EntryAt(0).IsFolder);
  EXPECT_EQ(f.Statuses(), std::vector<std::string>{"A:失败"});
  EXPECT_EQ(f.list.EntryAt(0).FailureError, EEXIST);
  EXPECT_EQ(f.Content("A/x2.txt"), "x");
  EXPECT_EQ(f.Content("taken"), "taken");
  EXPECT_EQ(f.Log(), (std::vector<HistoryLine>{f.Line("A/x.txt", "x2.txt"), f.Line("taken", "taken")}));
}

// An entry left in the list inside a folder that the run renamed is found
// there by the next run: it has the folder's new path as its Location, under
// every renamed folder above it.
TEST(BatchRenameTest, EntriesLeftInsideARenamedFolderGetItsNewPath) {
  BatchFixture f;
  f.dir.Touch("files/A/x.txt", "x");
  f.dir.Touch("files/A/S/y.txt", "y");
  f.TakeTree(f.list);
  f.PlanName(f.list, "A", "A2");
  f.PlanName(f.list, "A/S", "S2");
  f.PlanName(f.list, "A/x.txt", "b.txt");
  f.PlanName(f.list, "A/S/y.txt", "c.txt");
  f.dir.Touch("files/A/b.txt", "in the way");
  f.dir.Touch("files/A/S/c.txt", "in the way");
  f.Run();
  ASSERT_EQ(f.list.Count(), 2u);
  EXPECT_EQ(f.list.EntryAt(0).OldFullPath(), f.dir.Path("files/A2/x.txt"));
  EXPECT_EQ(f.list.EntryAt(1).OldFullPath(), f.dir.Path("files/A2/S2/y.txt"));
  EXPECT_EQ(f.Statuses(), (std::vector<std::string>{"x.txt:失败", "y.txt:失败"}));
  EXPECT_TRUE(f.list.IsListed(f.dir.Path("files/A2/S2/y.txt")));

  std::filesystem::remove(f.dir.Path("files/A2/b.txt"));
  std::filesystem::remove(f.dir.Path("files/A2/S2/c.txt"));
  f.Run();
  EXPECT_EQ(f.list.Count(), 0u);
  EXPECT_EQ(f.Content("A2/b.txt"), "x");
  EXPECT_EQ(f.Content("A2/S2/c.txt"), "y");
}

// A folder whose name stays, and a link, are renamed as they are: the link
// itself, never what it leads to.
TEST(BatchRenameTest, AnUnchangedFolderAndLinksCountAsThereWithoutBeingFollowed) {
  BatchFixture f;
  f.dir.Touch("outside.txt", "outside");
  f.dir.MakeFolder("files/keep");
  ASSERT_EQ(::symlink("../outside.txt", f.dir.Path("files/link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", f.dir.Path("files/dangling").c_str()), 0);
  f.TakeTree(f.list);
  f.PlanName(f.list, "link", "link2");
  f.PlanName(f.list, "dangling", "dangling2");
  f.Run();
  EXPECT_EQ(f.list.Count(), 0u);
  EXPECT_EQ(f.Snapshot(), (std::map<std::string, std::string>{
                              {"dangling2", "-> nowhere"}, {"keep", "folder"}, {"link2", "-> ../outside.txt"}}));
  EXPECT_EQ(f.dir.Read("outside.txt"), "outside");
}

TEST(BatchRenameTest, ARunWithoutSuccessLeavesAnEmptyRegisteredLog) {
  BatchFixture f;
  f.Plan({{"gone", "x"}}, false);
  f.Run();
  EXPECT_EQ(f.dir.Read("app/history/" + HistoryStamp(kNow) + ".txt"), "");
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)});
}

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

struct EarlyFailureCase {
  const char* label;
  fs::Call call;
  const char* pathPart;
};

void PrintTo(const EarlyFailureCase& c, std::ostream* os) { *os << c.label; }

const EarlyFailureCase kEarlyFailureCases[] = {
    {"lock_file_cannot_be_opened", fs::Call::Open, "his.lock"}, {"lock_cannot_be_taken", fs::Call::Lock, "his.lock"},
    {"log_cannot_be_opened", fs::Call::Open, "history"},        {"index_cannot_be_read", fs::Call::Read, "his.bin"},
    {"index_cannot_be_written", fs::Call::Write, "his.bin"},    {"index_cannot_be_saved", fs::Call::Sync, "his.bin"},
    {"index_cannot_be_replaced", fs::Call::Rename, "his.bin"},
};

class EarlyHistoryFailureTest : public testing::TestWithParam<EarlyFailureCase> {};

// Everything the history needs happens before the first rename, so a failure
// of it stops the run before any file is touched.
TEST_P(EarlyHistoryFailureTest, StopsTheRunBeforeAnyFileIsTouched) {
  BatchFixture f;
  const std::string index = f.dir.Path("elsewhere/history/earlier.txt") + "\r\n";
  f.dir.Touch("app/his.bin", index);
  f.Plan({{"a", "b"}});
  const ScopedFault fault(GetParam().call, GetParam().pathPart, EIO);
  EXPECT_THROW(f.Run(), HistoryError);
  EXPECT_EQ(f.Content("a"), "a");
  EXPECT_FALSE(f.dir.Exists("files/b"));
  EXPECT_EQ(f.Statuses(), std::vector<std::string>{"a:"});
  EXPECT_EQ(f.dir.Read("app/his.bin"), index);
  EXPECT_FALSE(f.dir.Exists("app/history/" + HistoryStamp(kNow) + ".txt")) << "no log that nothing offers";
}

INSTANTIATE_TEST_SUITE_P(Table, EarlyHistoryFailureTest, testing::ValuesIn(kEarlyFailureCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A second run within the same second whose registration is refused leaves
// the log that the first run wrote, and registered, as it was.
TEST(BatchRenameTest, ARefusedRegistrationKeepsTheLogOfAnEarlierRunOfTheSameSecond) {
  BatchFixture f;
  f.Plan({{"a", "b"}});
  f.Run();
  f.Plan({{"c", "d"}});
  const ScopedFault diskFull(fs::Call::Write, "his.bin", ENOSPC);
  EXPECT_THROW(f.Run(), HistoryError);
  EXPECT_EQ(f.Content("c"), "c");
  EXPECT_EQ(f.Log(), std::vector<HistoryLine>{f.Line("a", "b")});
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)});
}

// A log path taken by something that is no regular file: the run neither
// waits on it nor writes through it, and stops before any file is touched. It
// runs in a child process, so that a regression fails instead of hanging.
TEST(BatchRenameTest, ALogThatIsNoRegularFileStopsTheRunBeforeAnyFileIsTouched) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
    BatchFixture f;
    f.dir.MakeFolder("app/history");
    const std::string log = HistoryLogPath(f.app, HistoryStamp(kNow));
    ASSERT_EQ(fifo ? ::mkfifo(log.c_str(), 0666) : ::symlink("/dev/zero", log.c_str()), 0);
    f.Plan({{"a", "b"}});
    const int code = WaitChild(StartChild([&] {
      try {
        f.Run();
      } catch (const HistoryError&) {
        return 0;
      }
      return 1;
    }));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(f.Content("a"), "a");
    EXPECT_FALSE(f.dir.Exists("app/his.bin"));
  }
}

TEST(BatchRenameTest, WhileAnotherWindowHoldsTheHistoryTheRunTouchesNothing) {
  BatchFixture f;
  f.Plan({{"a", "b"}, {"gone", "x"}});
  std::filesystem::remove(f.dir.Path("files/gone"));
  const OtherWindow other(f.app);
  EXPECT_THROW(BatchRenameFiles(f.list, f.app, kNow, {}, std::chrono::milliseconds(50)), HistoryBusy);
  EXPECT_EQ(f.Content("a"), "a");
  EXPECT_FALSE(f.dir.Exists("files/b"));
  EXPECT_EQ(f.Statuses(), (std::vector<std::string>{"a:", "gone:"}));
  EXPECT_FALSE(f.dir.Exists("app/history"));
  EXPECT_FALSE(f.dir.Exists("app/his.bin"));
}

TEST(BatchRenameTest, ARunWaitsForAnotherWindowThatLetsGoInTime) {
  BatchFixture f;
  f.Plan({{"a", "b"}});
  const OtherWindow other(f.app, 300);
  f.Run();
  EXPECT_EQ(f.list.Count(), 0u);
  EXPECT_EQ(f.Log(), std::vector<HistoryLine>{f.Line("a", "b")});
}

// Two copies of the program running batches within one second: one log, and
// in it exactly one whole line for every file renamed, whichever copy renamed
// it, although half of the renames fail and take their lines back.
TEST(BatchRenameTest, TwoProcessesRunningAtOnceLoseNoRecord) {
  BatchFixture f;
  constexpr int kEach = 300;
  std::vector<RenameList> lists(2);
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < kEach; ++i) {
      const std::string name = std::to_string(k) + "-" + std::to_string(i);
      f.RunFixture::Plan(lists[k], {{name, i % 2 ? name + ".new" : "taken"}});
    }
  }
  f.dir.Touch("files/taken", "taken");
  const std::vector<int> codes = RunTogether(2, [&](int k) {
    try {
      BatchRenameFiles(lists[k], f.app, kNow);
    } catch (const HistoryBusy&) {
      return 3;  // the other copy held the history too long: nothing was touched
    }
    return lists[k].Count() == kEach / 2 ? 0 : 4;
  });
  int ran = 0;
  for (const int code : codes) {
    EXPECT_TRUE(code == 0 || code == 3) << code;
    ran += code == 0;
  }
  EXPECT_GE(ran, 1);
  std::set<std::string> renamed;
  for (const auto& entry : std::filesystem::directory_iterator(f.dir.Path("files"))) {
    const std::string name = entry.path().filename();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".new") renamed.insert(name);
  }
  EXPECT_EQ(renamed.size(), std::size_t(ran * kEach / 2));
  std::multiset<std::string> logged;
  for (const HistoryLine& line : f.Log()) {
    logged.insert(line.NewNameExt);
    EXPECT_EQ(line.OldFullPath + ".new", f.dir.Path("files/" + line.NewNameExt)) << "a whole line";
  }
  EXPECT_EQ(logged, std::multiset<std::string>(renamed.begin(), renamed.end()));
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)});
}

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

// A disk that fills up in the middle of a line: the part of it that reached
// the disk is taken back, so the log holds whole lines only.
TEST(BatchRenameTest, ALineCutShortByAFullDiskIsTakenBackWhole) {
  BatchFixture f;
  f.Plan({{"1", "n1"}, {"2", "n2"}, {"3", "n3"}, {"4", "n4"}});
  const ScopedFault diskFull(fs::Call::ShortWrite, "history", ENOSPC, 2);
  EXPECT_THROW(f.Run(), HistoryError);
  EXPECT_EQ(f.Statuses(), (std::vector<std::string>{"1:", "2:"}));
  EXPECT_EQ(f.Content("2"), "2");
  EXPECT_EQ(f.dir.Read("app/history/" + HistoryStamp(kNow) + ".txt"),
            FormatHistoryLine(f.Line("4", "n4")) + "\r\n" + FormatHistoryLine(f.Line("3", "n3")) + "\r\n");
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)});
}

TEST(BatchRenameTest, AFailureToSaveTheLogIsReportedAfterTheLogIsRegistered) {
  BatchFixture f;
  f.Plan({{"1", "n1"}});
  const ScopedFault syncFails(fs::Call::Sync, "history", EIO);
  EXPECT_THROW(f.Run(), HistoryError);
  EXPECT_EQ(f.list.Count(), 0u);
  EXPECT_EQ(f.Log(), std::vector<HistoryLine>{f.Line("1", "n1")});
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)});
}

TEST(BatchRenameTest, OddNamesSurviveTheRunAndReadBackExactly) {
  BatchFixture f;
  const std::vector<std::pair<std::string, std::string>> names = {{"a|b.txt", "c|d.txt"},
                                                                  {"line\nbreak", "new\r\nline"},
                                                                  {"trailing  ", "blanks \t"},
                                                                  {"\xff\xfe.bin", "\xe4\xb8.bin"}};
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

TEST(BatchRenameTest, ARealFullDiskLosesNoRecord) {
  TestDir small;
  if (::mount("none", small.Path().c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); the injected full disk above stands in";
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
  EXPECT_EQ(f.list.Count(), 400 - log.size());
  for (const HistoryLine& line : log) EXPECT_TRUE(f.dir.Exists("files/" + line.NewNameExt)) << line.NewNameExt;
}

// The strongest promise: whenever the program dies, every renamed file has its
// line in the log.
TEST(BatchRenameTest, AKilledRunLeavesEveryRenamedFileWithItsLine) {
  BatchFixture f;
  constexpr int kFiles = 20000;
  for (int i = 0; i < kFiles; ++i) f.dir.Touch("files/old" + std::to_string(i));
  for (int i = 0; i < kFiles; ++i) {
    f.list.AddFiles({f.dir.Path("files/old" + std::to_string(i))});
    f.list.EntryAt(f.list.Count() - 1).NewName = "new" + std::to_string(i);
  }
  const std::string log = HistoryLogPath(f.app, HistoryStamp(kNow));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    f.Run();
    ::_exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(log) || std::filesystem::file_size(log) < 20000) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      FAIL() << "the run wrote no 20,000 bytes of log in time";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be killed";

  std::set<std::string> logged;
  for (const HistoryLine& line : ReadHistoryLog(f.app, HistoryStamp(kNow))) logged.insert(line.NewNameExt);
  std::size_t renamed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(f.dir.Path("files"))) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("new", 0) != 0) continue;
    ++renamed;
    EXPECT_TRUE(logged.count(name)) << name << " was renamed without its line";
  }
  EXPECT_GT(renamed, 0u);
  EXPECT_LE(logged.size(), renamed + 1) << "at most the line of the rename under way when killed";
  EXPECT_EQ(ListHistoryLogs(f.app), std::vector<std::string>{HistoryStamp(kNow)}) << "the killed run is offered";
}

}  // namespace

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "core/rules/Replacement.h"
#include "core/run/Undo.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/OtherWindow.h"
#include "support/RunFixture.h"

using namespace quenlo;

namespace {

constexpr std::time_t kNow = 1273000000;

// Runs batches over files/ and reads their log back as the undo dialog does.
struct UndoFixture : RunFixture {
  std::string stamp = HistoryStamp(kNow);

  void Run(Plans plans) { RunFixture::Run(kNow, plans); }
  std::vector<UndoRow> Rows() { return UndoRowsOf(ReadHistoryLog(app, stamp)); }
  std::vector<std::string> Statuses(const std::vector<UndoRow>& rows) {
    std::vector<std::string> out;
    for (const UndoRow& row : rows) out.push_back(row.OldNameExt() + ">" + row.line.NewNameExt + ":" + row.Status);
    return out;
  }
  bool LogExists() { return dir.Exists("app/history/" + stamp + ".txt"); }
  std::string LogText() { return dir.Read("app/history/" + stamp + ".txt"); }
};

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(UndoTest, ARoundTripGivesEveryFileItsOldNameAndDeletesTheLog) {
  UndoFixture f;
  f.Run({{"a.jpg", "trip_1.jpg"}, {"b.jpg", "trip_2.jpg"}});
  auto rows = f.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Location(), f.dir.Path("files/"));
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(f.Content("a.jpg"), "a.jpg");
  EXPECT_EQ(f.Content("b.jpg"), "b.jpg");
  EXPECT_FALSE(f.dir.Exists("files/trip_1.jpg"));
  EXPECT_FALSE(f.LogExists());
  EXPECT_EQ(f.dir.Read("app/his.bin"), "") << "the index no longer names the log";
  EXPECT_TRUE(ListHistoryLogs(f.app).empty());
}

// A library in Traditional characters converted to Simplified: folders and
// files renamed at three levels, links renamed as themselves, and one folder
// that cannot take its new name because a folder of that name is there. The
// undo restores each folder before the entries inside it, and the tree ends
// as it started, byte for byte.
TEST(UndoTest, ATreeOfFoldersAndFilesComesBackExactly) {
  UndoFixture f;
  f.dir.Touch("outside.flac", "outside");
  f.dir.Touch("files/歌手甲/專輯一/01 曲.flac", "1");
  f.dir.Touch("files/歌手甲/專輯一/02 曲.flac", "2");
  f.dir.Touch("files/歌手甲/專輯一/.hidden", "h");
  f.dir.Touch("files/歌手甲/info.txt", "i");
  f.dir.Touch("files/歌手乙/專輯二/a 曲.flac", "a");
  f.dir.Touch("files/歌手乙/专辑二/x.txt", "x");  // in the way of 專輯二
  ASSERT_EQ(::symlink("../../outside.flac", f.dir.Path("files/歌手甲/link 曲.flac").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", f.dir.Path("files/歌手乙/dangling 曲").c_str()), 0);
  const auto before = f.Snapshot();

  RenameList list;
  f.TakeTree(list);
  for (const auto& [from, to] : {std::pair{"專輯", "专辑"}, {"曲", "歌"}, {"甲", "A"}, {"乙", "B"}})
    ApplyReplace(list, {from, to, false});
  BatchRenameFiles(list, f.app, kNow);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.EntryAt(0).OldFullPath(), f.dir.Path("files/歌手B/專輯二"));
  EXPECT_EQ(list.EntryAt(0).Status, kStatusRenameFailed);
  EXPECT_EQ(f.Content("歌手B/專輯二/a 歌.flac"), "a");
  EXPECT_EQ(f.Content("歌手A/专辑一/01 歌.flac"), "1");
  EXPECT_EQ(std::filesystem::read_symlink(f.dir.Path("files/歌手A/link 歌.flac")), "../../outside.flac");
  EXPECT_EQ(f.dir.Read("outside.flac"), "outside");

  auto rows = f.Rows();
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_EQ(f.Statuses(rows), std::vector<std::string>{});
  EXPECT_EQ(f.Snapshot(), before);
  EXPECT_FALSE(f.LogExists());
}

// A tree's run stopped half-way, after the innermost folder and its file but
// before the files and the folder above them: the folder not reached keeps
// its old name, so the entries left in the list are found there by a later
// run, and undoing what ran brings the tree back exactly.
TEST(UndoTest, ATreeRunStoppedHalfWayComesBackExactly) {
  UndoFixture f;
  f.dir.Touch("files/專輯/01 曲.flac", "1");
  f.dir.Touch("files/專輯/02 曲.flac", "2");
  f.dir.Touch("files/專輯/內/03 曲.flac", "3");
  const auto before = f.Snapshot();

  RenameList list;
  f.TakeTree(list);
  for (const auto& [from, to] : {std::pair{"專輯", "专辑"}, {"曲", "歌"}, {"內", "内"}})
    ApplyReplace(list, {from, to, false});
  std::size_t heard = 0;
  BatchRenameFiles(
      list, f.app, kNow, [&](std::size_t done, std::size_t) { heard = done; }, kHistoryLockWait,
      [&] { return heard == 2; });
  std::vector<std::string> left;
  for (std::size_t i = 0; i < list.Count(); ++i)
    left.push_back(list.EntryAt(i).OldFullPath() + ">" + list.EntryAt(i).NewName + ":" + list.EntryAt(i).Status);
  EXPECT_EQ(left, (std::vector<std::string>{
                      f.dir.Path("files/專輯") + ">专辑:", f.dir.Path("files/專輯/01 曲.flac") + ">01 歌:",
                      f.dir.Path("files/專輯/02 曲.flac") + ">02 歌:"}));
  EXPECT_EQ(f.Content("專輯/内/03 歌.flac"), "3");

  auto rows = f.Rows();
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(f.Snapshot(), before);
}

TEST(UndoTest, FailedRowsStayAndKeepTheirRecordUntilTheyAreUndone) {
  UndoFixture f;
  f.Run({{"a", "x"}, {"b", "y"}, {"c", "z"}});
  std::filesystem::rename(f.dir.Path("files/y"), f.dir.Path("files/y-by-hand"));
  f.dir.Touch("files/c", "taken meanwhile");
  auto rows = f.Rows();
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  // The log holds the lines in the run's order, from the bottom entry up.
  EXPECT_EQ(f.Statuses(rows), (std::vector<std::string>{"c>z:失败", "b>y:失败：文件不存在"}));
  EXPECT_EQ(f.Content("c"), "taken meanwhile") << "nothing is replaced";
  EXPECT_EQ(f.Content("a"), "a");
  // The log now holds exactly the failed lines, in their order.
  EXPECT_EQ(f.Statuses(f.Rows()), (std::vector<std::string>{"c>z:", "b>y:"}));

  std::filesystem::rename(f.dir.Path("files/y-by-hand"), f.dir.Path("files/y"));
  std::filesystem::remove(f.dir.Path("files/c"));
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(f.Content("b"), "b");
  EXPECT_EQ(f.Content("c"), "c");
  EXPECT_FALSE(f.LogExists());
}

// Each failed row keeps the system's error beside its status text, and the
// undo tells its progress before every row, from the last up.
TEST(UndoTest, FailedRowsKeepTheErrorAndEveryRowIsReported) {
  UndoFixture f;
  f.Run({{"a", "x"}, {"b", "y"}, {"c", "z"}});
  std::filesystem::remove(f.dir.Path("files/y"));
  f.dir.Touch("files/c", "taken meanwhile");
  auto rows = f.Rows();
  std::vector<std::pair<std::size_t, std::size_t>> reported;
  UndoRows(rows, f.app, f.stamp, [&](std::size_t done, std::size_t total) { reported.emplace_back(done, total); });
  std::vector<std::pair<std::string, int>> errors;
  for (const UndoRow& row : rows) errors.emplace_back(row.OldNameExt(), row.FailureError);
  EXPECT_EQ(errors, (std::vector<std::pair<std::string, int>>{{"c", EEXIST}, {"b", ENOENT}}));
  EXPECT_EQ(reported, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}, {1, 3}, {2, 3}}));
}

// Stopped before its third row: the two rows undone leave the rows and the
// log, the rows not reached stay in both without the text of an earlier try,
// and the next undo finishes the job.
TEST(UndoTest, AStoppedUndoKeepsTheRowsNotReachedInTheLog) {
  UndoFixture f;
  f.Run({{"a", "w"}, {"b", "x"}, {"c", "y"}, {"d", "z"}});
  auto rows = f.Rows();                // the run's order: d, c, b, a
  rows[0].Status = kUndoStatusFailed;  // left by an earlier try in the same dialog
  rows[0].FailureError = EEXIST;
  std::size_t heard = 0;
  EXPECT_TRUE(UndoRows(
      rows, f.app, f.stamp, [&](std::size_t done, std::size_t) { heard = done; }, kHistoryLockWait,
      [&] { return heard == 2; }));
  EXPECT_EQ(f.Statuses(rows), (std::vector<std::string>{"d>z:", "c>y:"}));
  EXPECT_EQ(rows[0].FailureError, 0);
  EXPECT_EQ(f.Content("a"), "a");
  EXPECT_EQ(f.Content("b"), "b");
  EXPECT_EQ(f.Content("y"), "c");
  EXPECT_EQ(f.Statuses(f.Rows()), (std::vector<std::string>{"d>z:", "c>y:"}));

  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(f.Content("c"), "c");
  EXPECT_EQ(f.Content("d"), "d");
  EXPECT_FALSE(f.LogExists());
}

TEST(UndoTest, AChainIsUnwoundInOnePass) {
  UndoFixture f;
  f.Run({{"1", "2"}, {"2", "3"}, {"3", "4"}});  // the lowest entry frees its name first
  EXPECT_EQ(f.Content("4"), "3");
  auto rows = f.Rows();
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(f.Content("1"), "1");
  EXPECT_EQ(f.Content("2"), "2");
  EXPECT_EQ(f.Content("3"), "3");
  EXPECT_FALSE(f.dir.Exists("files/4"));
}

// Earlier versions moved a file whose planned name held "/" and logged only
// its final name. Such a line leads the undo to the file's own folder, where
// the file is not: it is reported missing, and nothing is touched.
TEST(UndoTest, AFileMovedIntoASubfolderIsReportedMissing) {
  UndoFixture f;
  f.Run({{"a", "a"}});  // the line such a run wrote: files/a|a
  f.dir.MakeFolder("files/sub");
  std::filesystem::rename(f.dir.Path("files/a"), f.dir.Path("files/sub/a"));
  auto rows = f.Rows();
  UndoRows(rows, f.app, f.stamp);
  EXPECT_EQ(f.Statuses(rows), std::vector<std::string>{"a>a:失败：文件不存在"});
  EXPECT_EQ(f.Content("sub/a"), "a");
}

TEST(UndoTest, AnEmptyLogIsOnlyDeleted) {
  UndoFixture f;
  f.dir.Touch("app/history/" + f.stamp + ".txt");
  auto rows = f.Rows();
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_FALSE(f.LogExists());
}

TEST(UndoTest, OddNamesComeBackExactly) {
  UndoFixture f;
  f.Run({{"a|b", "c|d"}, {"line\nbreak", "x\r\ny"}, {"trail  ", "blank\t "}, {"\xff\xfe", "\xe4\xb8"}});
  auto rows = f.Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_TRUE(rows.empty());
  for (const char* name : {"a|b", "line\nbreak", "trail  ", "\xff\xfe"}) EXPECT_EQ(f.Content(name), name);
}

TEST(UndoTest, ALogThatCannotBeRewrittenStaysWhole) {
  UndoFixture f;
  f.Run({{"a", "x"}, {"b", "y"}});
  std::filesystem::remove(f.dir.Path("files/y"));
  const std::string before = f.dir.Read("app/history/" + f.stamp + ".txt");
  auto rows = f.Rows();
  {
    const ScopedFault diskFull(fs::Call::Write, "history", ENOSPC);
    EXPECT_FALSE(UndoRows(rows, f.app, f.stamp));
  }
  EXPECT_EQ(f.Statuses(rows), std::vector<std::string>{"b>y:失败：文件不存在"});
  EXPECT_EQ(f.dir.Read("app/history/" + f.stamp + ".txt"), before);
  // Undoing the whole log again finds the file of the line undone already
  // under its old name: that line is done with and leaves the log.
  auto again = f.Rows();
  EXPECT_TRUE(UndoRows(again, f.app, f.stamp));
  EXPECT_EQ(f.Statuses(again), std::vector<std::string>{"b>y:失败：文件不存在"});
  EXPECT_EQ(f.Statuses(f.Rows()), std::vector<std::string>{"b>y:"});
}

// Another window ran a batch within the same second after this dialog had
// read the log: its lines were appended, and the undo keeps them.
TEST(UndoTest, LinesAppendedAfterTheRowsWereReadStayInTheLog) {
  UndoFixture f;
  f.Run({{"a", "x"}, {"b", "y"}});
  auto rows = f.Rows();
  f.Run({{"c", "z"}});
  std::filesystem::remove(f.dir.Path("files/y"));  // so one row fails and stays too
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_EQ(f.Content("a"), "a");
  EXPECT_EQ(f.Statuses(f.Rows()), (std::vector<std::string>{"b>y:", "c>z:"}));
  EXPECT_EQ(f.Content("z"), "c") << "the later run's file is not touched";
}

// Lines that no run writes are shown, fail without touching anything, and
// stay in the log.
TEST(UndoTest, LinesThatNoRunWritesFailAndStay) {
  UndoFixture f;
  f.Run({{"a", "x"}});
  f.dir.Touch("files/sub/c", "c");
  const std::vector<HistoryLine> unsafe = {
      {f.dir.Path("files/b"), "sub/c"}, {f.dir.Path("files/d"), ".."}, {"files/e", "x"}, {f.dir.Path("files/f"), ""}};
  std::string text = f.LogText();
  for (const HistoryLine& line : unsafe) text += FormatHistoryLine(line) + "\r\n";
  f.dir.Touch("app/history/" + f.stamp + ".txt", text);
  auto rows = f.Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_EQ(f.Statuses(rows), (std::vector<std::string>{"b>sub/c:失败", "d>..:失败", "e>x:失败", "f>:失败"}));
  EXPECT_EQ(f.Content("a"), "a");
  EXPECT_EQ(f.Content("sub/c"), "c");
  EXPECT_FALSE(f.dir.Exists("files/b"));
  EXPECT_EQ(ReadHistoryLog(f.app, f.stamp), unsafe);
}

TEST(UndoTest, WhileAnotherWindowHoldsTheHistoryNothingIsTouched) {
  UndoFixture f;
  f.Run({{"a", "x"}});
  const std::string log = f.LogText();
  auto rows = f.Rows();
  const OtherWindow other(f.app);
  EXPECT_THROW(UndoRows(rows, f.app, f.stamp, {}, std::chrono::milliseconds(50)), HistoryBusy);
  EXPECT_THROW(DeleteHistoryLog(f.app, f.stamp, std::chrono::milliseconds(50)), HistoryBusy);
  EXPECT_EQ(f.Statuses(rows), std::vector<std::string>{"a>x:"});
  EXPECT_EQ(f.Content("x"), "a");
  EXPECT_FALSE(f.dir.Exists("files/a"));
  EXPECT_EQ(f.LogText(), log);
}

TEST(UndoTest, DeletingALogTakesItOutOfTheIndexAndLeavesTheFiles) {
  UndoFixture f;
  f.RunFixture::Run(kNow - 60, {{"c", "w"}});
  f.Run({{"a", "x"}});
  EXPECT_TRUE(DeleteHistoryLog(f.app, f.stamp));
  EXPECT_FALSE(f.LogExists());
  EXPECT_EQ(f.Content("x"), "a");
  EXPECT_EQ(f.dir.Read("app/his.bin"), HistoryLogPath(f.app, HistoryStamp(kNow - 60)) + "\r\n");
  EXPECT_TRUE(DeleteHistoryLog(f.app, f.stamp)) << "nothing to delete is no failure";
  f.Run({{"b", "y"}});
  const ScopedFault locked(fs::Call::Unlink, "history", EACCES);
  EXPECT_FALSE(DeleteHistoryLog(f.app, f.stamp));
  EXPECT_TRUE(f.LogExists());
  EXPECT_EQ(ListHistoryLogs(f.app), (std::vector<std::string>{f.stamp, HistoryStamp(kNow - 60)}));
}

// An undo killed half-way gave some files their old names back but could not
// rewrite the log: undoing the run again counts those lines as undone, not
// as failed, and the log goes once every file is back.
TEST(UndoTest, AfterAKilledUndoTheFilesAlreadyBackCountAsUndone) {
  UndoFixture f;
  f.Run({{"a", "x"}, {"b", "y"}, {"c", "z"}});
  const int code = WaitChild(StartChild([&] {
    int renames = 0;
    const ScopedHook killAtTheThird([&](fs::Call call, const std::string& path) {
      if (call == fs::Call::Rename && path.find("/files/") != std::string::npos && ++renames == 3) ::_exit(42);
      return 0;
    });
    auto rows = f.Rows();
    UndoRows(rows, f.app, f.stamp);
    return 0;
  }));
  ASSERT_EQ(code, 42);
  EXPECT_EQ(f.Content("a"), "a");
  EXPECT_EQ(f.Content("z"), "c");
  auto rows = f.Rows();
  ASSERT_EQ(rows.size(), 3u) << "the killed undo left the log whole";
  EXPECT_TRUE(UndoRows(rows, f.app, f.stamp));
  EXPECT_EQ(f.Statuses(rows), std::vector<std::string>{});
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(f.Content(name), name);
  EXPECT_FALSE(f.LogExists());
  EXPECT_TRUE(ListHistoryLogs(f.app).empty());
}

// A killed undo also leaves the temporary file of the log it was rewriting:
// the next run removes it, and the log is as it was.
TEST(UndoTest, TheTemporaryOfAKilledRewriteOfTheLogIsRemovedByTheNextRun) {
  UndoFixture f;
  f.Run({{"a", "x"}, {"b", "y"}});
  std::filesystem::remove(f.dir.Path("files/y"));  // so that the log is rewritten, not deleted
  const std::string log = f.LogText();
  const int code = WaitChild(StartChild([&] {
    const ScopedHook killBeforeTheReplacement([&](fs::Call call, const std::string& path) {
      if (call == fs::Call::Rename && path.find("/history/") != std::string::npos) ::_exit(42);
      return 0;
    });
    auto rows = f.Rows();
    UndoRows(rows, f.app, f.stamp);
    return 0;
  }));
  ASSERT_EQ(code, 42);
  EXPECT_EQ(f.LogText(), log);
  ASSERT_EQ(Names(f.dir.Path("app/history")).size(), 2u) << "the log and the temporary";
  f.RunFixture::Run(kNow + 60, {{"c", "w"}});
  EXPECT_EQ(Names(f.dir.Path("app/history")),
            (std::set<std::string>{f.stamp + ".txt", HistoryStamp(kNow + 60) + ".txt"}));
  EXPECT_EQ(f.LogText(), log);
}

// Makes the names from and to of one folder name one file for the renames
// between them, as a file system that ignores letter case does for "a" and
// "A": the first try answers that the target exists (it is the file itself),
// the file's other name goes with it, and step answers for the next renames
// of the file: into the target, then, should that fail, back.
fs::FaultHook OneFileUnderTwoNames(const std::string& from, const std::string& to, std::function<int()> step) {
  const std::string folder = from.substr(0, from.rfind('/') + 1);
  return [=, renames = 0](fs::Call call, const std::string& path) mutable {
    if (call != fs::Call::Rename || path.rfind(folder, 0) != 0) return 0;
    if (renames < 2 && path != from) return 0;
    switch (++renames) {
      case 1: return ::link(from.c_str(), to.c_str()) == 0 ? EEXIST : errno;
      case 2: return ::unlink(to.c_str()) == 0 ? 0 : errno;
      default: return step();
    }
  };
}

struct CutShortCase {
  const char* label;
  bool inUndo;         // the undo's change of letter case is cut short, else the run's
  bool stepBackFails;  // the second step and the step back fail, else the process is killed
};

void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.label; }

const CutShortCase kCutShortCases[] = {
    {"run_killed_between_its_steps", false, false},
    {"run_unable_to_step_back", false, true},
    {"undo_killed_between_its_steps", true, false},
    {"undo_unable_to_step_back", true, true},
};

class CutShortCaseChangeTest : public testing::TestWithParam<CutShortCase> {};

// A change of letter case takes two renames on a file system that ignores
// case. Wherever it is cut short, the name the file is left with can be found
// from the log, and the undo gives the file its old name back.
TEST_P(CutShortCaseChangeTest, TheUndoFindsTheFileAndGivesItItsOldName) {
  const CutShortCase& c = GetParam();
  UndoFixture f;
  const std::string lower = f.dir.Path("files/a");
  const std::string upper = f.dir.Path("files/A");
  const auto cut = [&] {
    if (c.stepBackFails) return EIO;
    ::_exit(42);
  };
  const auto run = [&](std::function<int()> step) {
    RenameList list;
    f.Plan(list, {{"a", "A"}});
    const ScopedHook caseInsensitive(OneFileUnderTwoNames(lower, upper, step));
    BatchRenameFiles(list, f.app, kNow);
    return list.Count();
  };
  const auto undo = [&](std::function<int()> step) {
    auto rows = f.Rows();
    const ScopedHook caseInsensitive(OneFileUnderTwoNames(upper, lower, step));
    UndoRows(rows, f.app, f.stamp);
    return rows.size();
  };
  const auto pass = [] { return 0; };
  if (!c.inUndo) {
    if (c.stepBackFails)
      EXPECT_EQ(run(cut), 1u) << "the entry failed";
    else
      ASSERT_EQ(WaitChild(StartChild([&] { return static_cast<int>(run(cut)) + 10; })), 42);
  } else {
    ASSERT_EQ(run(pass), 0u);
    ASSERT_EQ(Names(f.dir.Path("files")), std::set<std::string>{"A"});
    if (c.stepBackFails)
      EXPECT_EQ(undo(cut), 1u) << "the row failed";
    else
      ASSERT_EQ(WaitChild(StartChild([&] { return static_cast<int>(undo(cut)) + 10; })), 42);
  }
  EXPECT_FALSE(f.dir.Exists("files/a"));
  EXPECT_EQ(f.Rows().size(), 1u) << "the file has left its names, and its line is kept";

  EXPECT_EQ(undo(pass), 0u);
  EXPECT_EQ(Names(f.dir.Path("files")), std::set<std::string>{"a"});
  EXPECT_EQ(f.Content("a"), "a");
  EXPECT_FALSE(f.LogExists());
}

INSTANTIATE_TEST_SUITE_P(Table, CutShortCaseChangeTest, testing::ValuesIn(kCutShortCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

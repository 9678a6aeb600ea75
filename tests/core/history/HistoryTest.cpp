#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include "core/fs/File.h"
#include "core/history/History.h"
#include "core/history/HistoryLock.h"
#include "core/run/Undo.h"
#include "core/text/Text.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/PinnedTimeZone.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// A stamp in UTC or in the machine's own zone fails these checks.
TEST(HistoryStampTest, IsLocalTimeWithFixedWidthsAnd24Hours) {
  const PinnedTimeZone china("CST-8");
  EXPECT_EQ(HistoryStamp(1272680430), "2010-05-01 10-20-30");  // 02:20:30 UTC
  EXPECT_EQ(HistoryStamp(1767283509), "2026-01-02 00-05-09");  // the day before in UTC
  EXPECT_EQ(HistoryStamp(1798693200), "2026-12-31 13-00-00");
}

TEST(HistoryPathsTest, AreBuiltBesideTheProgram) {
  EXPECT_EQ(HistoryLogPath("/opt/q/", "2010-05-01 10-20-30"), "/opt/q/history/2010-05-01 10-20-30.txt");
  EXPECT_EQ(HistoryIndexPath("/opt/q/"), "/opt/q/his.bin");
}

struct LineCase {
  const char* label;
  HistoryLine line;
  const char* written;  // nullptr: the escaped form
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }

const LineCase kLineCases[] = {
    {"relative_old_path", {"photos/IMG_001.jpg", "trip_001.jpg"}, nullptr},
    {"plain", {"/photos/IMG_001.jpg", "trip_001.jpg"}, "/photos/IMG_001.jpg|trip_001.jpg"},
    {"blanks_inside_and_apostrophes", {"/a b/it's 'x'.txt", " n'a me .txt"}, "/a b/it's 'x'.txt| n'a me .txt"},
    {"chinese", {"/照片/旅行.jpg", "旅行_001.jpg"}, "/照片/旅行.jpg|旅行_001.jpg"},
    {"percent_in_plain_line", {"/a/100%.txt", "50%.txt"}, "/a/100%.txt|50%.txt"},
    {"bar_in_names", {"/a/x|y.txt", "p|q"}, nullptr},
    {"line_breaks", {"/a/x\ny.txt", "p\r\nq"}, nullptr},
    {"trailing_blanks", {"/a/x.txt  ", "new  "}, nullptr},
    {"control_characters_at_the_ends", {"/a/\tx", "\x01new\x1f"}, nullptr},
    {"not_utf8", {"/a/\xff\xfe.txt", "\xe4\xb8.txt"}, nullptr},
    {"percent_and_bar_together", {"/a/%7C|", "%|%"}, nullptr},
};

class HistoryLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(HistoryLineTest, ReadsBackExactly) {
  const LineCase& c = GetParam();
  const std::string text = FormatHistoryLine(c.line);
  if (c.written) {
    EXPECT_EQ(text, c.written);
  } else {
    EXPECT_EQ(text.front(), '%') << text;
  }
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  const auto back = ParseHistoryLine(text);
  ASSERT_TRUE(back.has_value()) << text;
  EXPECT_EQ(*back, c.line) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, HistoryLineTest, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(HistoryLineTest, MalformedLinesAreSkipped) {
  using namespace std::string_literals;
  for (const std::string& text : {""s, "   "s, "no bar here"s, "%/a/b|%G0"s, "%/a/b|x%4"s, "/a/b\0c|x"s, "/a/b|x\0"s,
                                  "\0/a/b|x"s, "%/a/b|x%00y"s, "%/a%00/b|x"s})
    EXPECT_FALSE(ParseHistoryLine(text).has_value()) << testing::PrintToString(text);
  EXPECT_EQ(ParseHistoryLine("  /a/b c|d e \t"), (HistoryLine{"/a/b c", "d e"}));
  EXPECT_EQ(ParseHistoryLine("/a/b|c|d"), (HistoryLine{"/a/b", "c|d"}));
}

TEST(HistoryLineTest, LinesThatNoRunWritesAreReadButNotUndoable) {
  const struct {
    const char* text;
    bool undoable;
  } cases[] = {{"/a/b|x", true},   {"/a/b|..x", true}, {"relative/path|x", false},       {"/a/b|", false},
               {"/a/b|..", false}, {"/a/b|.", false},  {"/a/b|../../etc/passwd", false}, {"/a/b|sub/x", false},
               {"/a/|x", false},   {"|x", false}};
  for (const auto& c : cases) {
    const auto line = ParseHistoryLine(c.text);
    ASSERT_TRUE(line.has_value()) << c.text;
    EXPECT_EQ(IsUndoable(*line), c.undoable) << c.text;
  }
}

TEST(HistoryIndexTest, FirstRegistrationCreatesTheIndexWithOneLine) {
  TestDir dir;
  const std::string log = dir.Touch("history/2010-05-01 10-20-30.txt");
  RegisterHistoryLog(dir.Path(), log, HistoryLock(dir.Path()));
  EXPECT_EQ(dir.Read("his.bin"), log + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()), std::vector<std::string>{"2010-05-01 10-20-30"});
}

// Each log keeps one line, that of its newest registration; blank lines and
// lines that can name no log go, and a line whose log is not found stays.
TEST(HistoryIndexTest, RegistrationKeepsEachLogOnceAtItsNewestRegistration) {
  TestDir dir;
  const std::string older = dir.Touch("history/2010-01-01 00-00-01.txt");
  const std::string newer = dir.Touch("history/2010-01-01 00-00-02.txt");
  const std::string gone = dir.Path("history/gone.txt");
  dir.Touch("his.bin", older + "\r\n\r\n   \n" + gone + "\n" + older + "\n/no/log/here\n");
  RegisterHistoryLog(dir.Path(), newer, HistoryLock(dir.Path()));
  EXPECT_EQ(dir.Read("his.bin"), gone + "\r\n" + older + "\r\n" + newer + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()), (std::vector<std::string>{"2010-01-01 00-00-02", "2010-01-01 00-00-01"}));
  RegisterHistoryLog(dir.Path(), older, HistoryLock(dir.Path()));  // a second run within that second
  EXPECT_EQ(dir.Read("his.bin"), gone + "\r\n" + newer + "\r\n" + older + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()), (std::vector<std::string>{"2010-01-01 00-00-01", "2010-01-01 00-00-02"}));
}

// An index of an earlier version names a log once per run of its second.
TEST(HistoryIndexTest, ListingShowsALogRegisteredTwiceOnceAtItsNewestRegistration) {
  TestDir dir;
  const std::string a = dir.Touch("history/a.txt");
  const std::string b = dir.Touch("history/b.txt");
  dir.Touch("his.bin", a + "\r\n" + b + "\r\n" + a + "\r\n" + a + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()), (std::vector<std::string>{"a", "b"}));
}

// The program folder, history and all, moved elsewhere (a per-user install
// moved, a stick mounted under another path): the index still names the logs
// at their old paths, and names the same logs in the history's new place.
TEST(HistoryIndexTest, AMovedHistoryKeepsItsRuns) {
  TestDir dir;
  const std::string before = dir.MakeFolder("before");
  const std::string first = dir.Touch("before/history/2010-01-01 00-00-01.txt", "/f/a|x\r\n");
  const std::string second = dir.Touch("before/history/2010-01-01 00-00-02.txt", "/f/b|y\r\n");
  RegisterHistoryLog(before, first, HistoryLock(before));
  RegisterHistoryLog(before, second, HistoryLock(before));
  std::filesystem::rename(dir.Path("before"), dir.Path("after"));
  const std::string after = dir.Path("after/");
  EXPECT_EQ(ListHistoryLogs(after), (std::vector<std::string>{"2010-01-01 00-00-02", "2010-01-01 00-00-01"}));
  EXPECT_EQ(ReadHistoryLog(after, "2010-01-01 00-00-01"), (std::vector<HistoryLine>{{"/f/a", "x"}}));

  const std::string third = dir.Touch("after/history/2010-01-01 00-00-03.txt");
  RegisterHistoryLog(after, third, HistoryLock(after));
  EXPECT_EQ(dir.Read("after/his.bin"), first + "\r\n" + second + "\r\n" + third + "\r\n");
  EXPECT_EQ(ListHistoryLogs(after).size(), 3u);

  // Logs that are nowhere to be found are not offered, but their lines stay
  // for when they are back.
  std::filesystem::rename(dir.Path("after/history"), dir.Path("after/away"));
  dir.Touch("after/history/2010-01-01 00-00-04.txt");
  RegisterHistoryLog(after, HistoryLogPath(after, "2010-01-01 00-00-04"), HistoryLock(after));
  EXPECT_EQ(ListHistoryLogs(after), std::vector<std::string>{"2010-01-01 00-00-04"});
  std::filesystem::remove_all(dir.Path("after/history"));
  std::filesystem::rename(dir.Path("after/away"), dir.Path("after/history"));
  EXPECT_EQ(ListHistoryLogs(after),
            (std::vector<std::string>{"2010-01-01 00-00-03", "2010-01-01 00-00-02", "2010-01-01 00-00-01"}));
}

// A stamp keeps the blanks inside its file name, a trailing one included.
TEST(HistoryIndexTest, ListingSkipsMissingLogsAndTrimsLines) {
  TestDir dir;
  const std::string log = dir.Touch("history/2010-01-01 00-00-01.txt");
  const std::string blank = dir.Touch("history/2010-01-01 00-00-01 .txt");
  dir.Touch("his.bin", "  " + log + " \r\n" + dir.Path("history/deleted.txt") + "\r\n\t" + blank + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()), (std::vector<std::string>{"2010-01-01 00-00-01 ", "2010-01-01 00-00-01"}));
  TestDir empty;
  EXPECT_TRUE(ListHistoryLogs(empty.Path()).empty());
}

TEST(HistoryIndexTest, AFailedRegistrationLeavesTheOldIndexWhole) {
  TestDir dir;
  const std::string log = dir.Touch("history/a.txt");
  dir.Touch("his.bin", log + "\r\n");
  for (const fs::Call call : {fs::Call::Write, fs::Call::Sync, fs::Call::Rename}) {
    const ScopedFault diskFull(call, "his.bin", ENOSPC);
    try {
      RegisterHistoryLog(dir.Path(), dir.Touch("history/b.txt"), HistoryLock(dir.Path()));
      ADD_FAILURE() << "no error";
    } catch (const HistoryError& error) {
      EXPECT_NE(std::string(error.what()).find(dir.Path("his.bin")), std::string::npos) << error.what();
    }
    EXPECT_EQ(dir.Read("his.bin"), log + "\r\n");
  }
  int leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    leftovers += entry.path().filename() != "his.bin" && entry.path().filename() != "history" &&
                 entry.path().filename() != "his.lock";
  EXPECT_EQ(leftovers, 0) << "temporary files are removed";
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// What a replacement of a history file killed half-way leaves is removed by
// the next registration; copies that the user made of the index, whatever
// their names, and anything that is no regular file stay.
TEST(HistoryIndexTest, RegistrationRemovesOnlyTheTemporariesThatKilledReplacementsLeft) {
  TestDir dir;
  const std::string log = dir.Touch("history/a.txt", "/f/a|x\r\n");
  std::set<std::string> kept = {"his.bin", "his.lock", "history", "elsewhere"};
  for (const std::string& path : {dir.Path("his.bin"), log}) {
    fs::File left;  // as a kill leaves it: written, never closed nor renamed
    ASSERT_EQ(left.CreateTemporary(path), 0);
    ASSERT_EQ(left.Write("a whole old file"), 0);
    ASSERT_TRUE(fs::IsTemporaryName(FinalComponent(left.Path()))) << left.Path();
  }
  for (const char* copy : {"his.bin.backup", "his.bin.2024ok", "his.bin.a1B2c3", ".his.bin.quenlo-temporary-",
                           ".his.bin.quenlo-temporary-a1B2c3x", "his.bin.quenlo-temporary-a1B2c3"}) {
    dir.Touch(copy, "kept");
    kept.insert(copy);
  }
  dir.Touch("history/a.txt.backup", "kept");
  dir.MakeFolder(".his.bin.quenlo-temporary-Folder");
  const std::string target = dir.Touch("elsewhere/target", "kept");
  ASSERT_EQ(::symlink(target.c_str(), dir.Path(".his.bin.quenlo-temporary-Link01").c_str()), 0);
  kept.insert({".his.bin.quenlo-temporary-Folder", ".his.bin.quenlo-temporary-Link01"});
  RegisterHistoryLog(dir.Path(), log, HistoryLock(dir.Path()));
  EXPECT_EQ(Names(dir.Path()), kept);
  EXPECT_EQ(Names(dir.Path("history")), (std::set<std::string>{"a.txt", "a.txt.backup"}));
  EXPECT_EQ(dir.Read("elsewhere/target"), "kept");
  EXPECT_EQ(dir.Read("his.bin"), log + "\r\n");
  EXPECT_EQ(dir.Read("history/a.txt"), "/f/a|x\r\n");
}

// Two copies of the program sharing one history: every registration of both
// ends up in the index.
TEST(HistoryIndexTest, TwoProcessesRegisteringAtOnceLoseNoRegistration) {
  TestDir dir;
  constexpr int kEach = 100;
  std::vector<std::string> logs;
  for (int i = 0; i < 2 * kEach; ++i) logs.push_back(dir.Touch("history/" + std::to_string(i) + ".txt"));
  const std::vector<int> codes = RunTogether(2, [&](int k) {
    for (int i = k * kEach; i < (k + 1) * kEach; ++i) RegisterHistoryLog(dir.Path(), logs[i], HistoryLock(dir.Path()));
    return 0;
  });
  EXPECT_EQ(codes, (std::vector<int>{0, 0}));
  std::vector<std::string> stamps = ListHistoryLogs(dir.Path());
  EXPECT_EQ(stamps.size(), logs.size());
  std::set<std::string> expected;
  for (int i = 0; i < 2 * kEach; ++i) expected.insert(std::to_string(i));
  EXPECT_EQ(std::set<std::string>(stamps.begin(), stamps.end()), expected);
}

// The lock file is opened like every history file: in a folder that exists,
// and never through a link. Either failure names the path.
TEST(HistoryLockTest, ALockFileThatCannotBeOpenedIsAHistoryErrorNamingIt) {
  TestDir dir;
  const std::string target = dir.Touch("elsewhere/target", "kept");
  ASSERT_EQ(::symlink(target.c_str(), dir.Path("his.lock").c_str()), 0);
  for (const std::string& app : {dir.Path("missing/"), dir.Path()}) {
    try {
      const HistoryLock lock(app);
      ADD_FAILURE() << "no error for " << app;
    } catch (const HistoryError& error) {
      EXPECT_NE(std::string(error.what()).find(HistoryLockPath(app)), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(dir.Read("elsewhere/target"), "kept");
}

// Reads one byte from fd, waiting at most ten seconds; '?' when none came.
char ReadByte(int fd) {
  pollfd ready{fd, POLLIN, 0};
  char byte = '?';
  if (::poll(&ready, 1, 10000) != 1 || ::read(fd, &byte, 1) != 1) return '?';
  return byte;
}

// A window that takes the history again as soon as it lets go (runs back to
// back) must not keep another one waiting: a waiter that has queued gets the
// history when the hold under way ends. The steps are handed over through
// pipes, not timed: once the waiter has found the lock taken, the holder lets
// go and at once tries to take it back, and tells whether it had to queue
// behind the waiter ('q') or took it back ('t'), keeping it then until the
// test ends. Only then does the waiter try again.
TEST(HistoryLockTest, AQueuedWaiterGetsTheHistoryBeforeAHolderThatTakesItBackAtOnce) {
  TestDir dir;
  int toHolder[2];
  int fromHolder[2];
  ASSERT_EQ(::pipe(toHolder), 0);
  ASSERT_EQ(::pipe(fromHolder), 0);
  const pid_t holder = StartChild([&] {
    ::close(toHolder[1]);
    ::close(fromHolder[0]);
    std::optional<HistoryLock> lock(std::in_place, dir.Path());
    bool retaking = false;
    int queued = 0;
    const ScopedHook tell([&](fs::Call call, const std::string& path) {
      // A second try for the turn: the first found the waiter before it.
      if (retaking && call == fs::Call::Lock && path == dir.Path() && ++queued == 2)
        if (::write(fromHolder[1], "q", 1) != 1) ::_exit(3);
      return 0;
    });
    if (::write(fromHolder[1], "h", 1) != 1) return 1;
    if (ReadByte(toHolder[0]) != 'g') return 2;
    lock.reset();
    retaking = true;
    lock.emplace(dir.Path(), std::chrono::seconds(20));
    if (::write(fromHolder[1], "t", 1) != 1) return 4;
    char end;
    while (::read(toHolder[0], &end, 1) > 0) {
    }
    return 0;
  });
  ::close(toHolder[0]);
  ::close(fromHolder[1]);
  ASSERT_EQ(ReadByte(fromHolder[0]), 'h');
  char holderDid = '?';
  int tries = 0;
  bool got = false;
  {
    const ScopedHook handOver([&](fs::Call call, const std::string& path) {
      if (call == fs::Call::Lock && path == HistoryLockPath(dir.Path()) && ++tries == 2) {
        if (::write(toHolder[1], "g", 1) == 1) holderDid = ReadByte(fromHolder[0]);
      }
      return 0;
    });
    try {
      const HistoryLock lock(dir.Path(), std::chrono::seconds(3));
      got = true;
    } catch (const HistoryBusy&) {
    }
  }
  ::close(toHolder[1]);
  EXPECT_EQ(holderDid, 'q') << "the holder took the history back past the waiter";
  EXPECT_TRUE(got);
  EXPECT_EQ(WaitChild(holder), 0);
  ::close(fromHolder[0]);
}

// Takes from this process the capabilities that let root write a file whatever
// its mode; true when it holds none of them any more.
bool DropFileModeOverrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  return ::syscall(SYS_capset, &header, data) == 0;
}

// The lock file may belong to another user who shares the program folder, or
// be read-only: holding the history needs no write access to it. Root writes
// any file whatever its mode, so the test runs in a child process that gives
// up that power, and checks that it may not write the lock file any more.
TEST(HistoryLockTest, ALockFileThisUserMayNotWriteStillHoldsTheHistory) {
  TestDir dir;
  const std::string app = dir.MakeFolder("app");
  const std::string lockPath = dir.Touch("app/his.lock");
  ASSERT_EQ(::chmod(lockPath.c_str(), 0444), 0);
  const int code = WaitChild(StartChild([&] {
    if (!DropFileModeOverrides()) return 10;
    if (::open(lockPath.c_str(), O_RDWR) >= 0 || errno != EACCES) return 11;  // this process may not write it
    const std::string log = dir.Touch("app/history/a.txt");
    RegisterHistoryLog(app, log, HistoryLock(app));
    return ListHistoryLogs(app) == std::vector<std::string>{"a"} ? 0 : 12;
  }));
  EXPECT_EQ(code, 0);
}

TEST(HistoryLogTest, ReadingSkipsBlankLinesAndKeepsTheOrderOfTheFile) {
  TestDir dir;
  dir.Touch("history/s.txt", "/a/2|x\r\n\r\n  \r\n/a/1|y\n" + FormatHistoryLine({"/a/b|c", "d\n"}) + "\r\n");
  EXPECT_EQ(ReadHistoryLog(dir.Path(), "s"),
            (std::vector<HistoryLine>{{"/a/2", "x"}, {"/a/1", "y"}, {"/a/b|c", "d\n"}}));
  EXPECT_TRUE(ReadHistoryLog(dir.Path(), "missing").empty());
}

TEST(HistoryLogTest, OverLongLinesAndLinesWithANulByteAreSkipped) {
  TestDir dir;
  // The longest line a run can write: a path of 4,096 bytes that are all
  // escaped, and a long new name of escaped bytes.
  const HistoryLine longest{"/" + std::string(4095, '\x01'), std::string(255, '%')};
  std::string content = "/a/1|x\r\n";
  content += "/a/" + std::string(10 << 20, 'x') + "|y\r\n";  // 10 MB
  content += std::string("/a/n\0ul|z\r\n", 11);
  content += "%/a/e|%00\r\n";
  content += FormatHistoryLine(longest) + "\r\n";
  content += "/a/2|w";
  dir.Touch("history/s.txt", content);
  EXPECT_EQ(ReadHistoryLog(dir.Path(), "s"), (std::vector<HistoryLine>{{"/a/1", "x"}, longest, {"/a/2", "w"}}));
}

// An index far larger than the program writes (here a sparse file of 8 GiB,
// a few KiB on disk, that would take minutes to read) is not read: the logs
// in the history's folder are offered in its place, and the next run makes
// the index anew from them, so runs stay possible and no log is lost. The
// reads run in a child process, so that a regression fails at the deadline
// instead of holding the suite.
TEST(HistoryFileSizeTest, AnIndexFarLargerThanAnyRunWritesGivesWayToTheLogsOfTheHistory) {
  TestDir dir;
  const std::string app = dir.MakeFolder("app");
  const std::string first = dir.Touch("app/history/2010-01-01 00-00-01.txt", "/f/a|x\r\n");
  const std::string second = dir.Touch("app/history/2010-01-01 00-00-02.txt", "/f/b|y\r\n");
  dir.Touch("app/history/notes.md", "not a log");
  dir.Touch("app/his.bin", second + "\r\n");
  ASSERT_EQ(::truncate(HistoryIndexPath(app).c_str(), 8LL << 30), 0);
  const int code = WaitChild(StartChild([&] {
    int indexReads = 0;
    const ScopedHook count([&](fs::Call call, const std::string& path) {
      indexReads += call == fs::Call::Read && path == HistoryIndexPath(app);
      return 0;
    });
    if (ListHistoryLogs(app) != std::vector<std::string>{"2010-01-01 00-00-02", "2010-01-01 00-00-01"}) return 1;
    const std::string third = dir.Touch("app/history/2010-01-01 00-00-03.txt");
    RegisterHistoryLog(app, third, HistoryLock(app));
    return indexReads == 0 ? 0 : 2;
  }));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.Read("app/his.bin"),
            first + "\r\n" + second + "\r\n" + dir.Path("app/history/2010-01-01 00-00-03.txt") + "\r\n");
}

// The log of a run is read, and undone, whatever its size: only its lines are
// bounded. Here a hole of 300 MB (more than any earlier bound on a log) lies
// between two lines; it is passed over without being read.
TEST(HistoryFileSizeTest, ALogOfAnySizeIsReadAndUndone) {
  TestDir dir;
  const std::string app = dir.MakeFolder("app");
  dir.Touch("files/x", "a");
  dir.Touch("files/y", "b");
  const std::string log = dir.Touch("app/history/s.txt", FormatHistoryLine({dir.Path("files/a"), "x"}) + "\r\n");
  ASSERT_EQ(::truncate(log.c_str(), 300LL << 20), 0);
  std::ofstream(log, std::ios::binary | std::ios::app) << "\r\n"
                                                       << FormatHistoryLine({dir.Path("files/b"), "y"}) << "\r\n";
  RegisterHistoryLog(app, log, HistoryLock(app));
  const int code = WaitChild(StartChild([&] {
    if (ReadHistoryLog(app, "s").size() != 2) return 1;
    UndoLog rows(app, "s");
    rows.Read();
    if (!rows.Undo() || rows.Count() != 0) return 2;
    return 0;
  }));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.Read("files/a"), "a");
  EXPECT_EQ(dir.Read("files/b"), "b");
  EXPECT_FALSE(dir.Exists("app/history/s.txt"));
}

struct HostileCase {
  const char* label;
  bool index;  // his.bin, else the log
  bool fifo;   // a FIFO, else a link to /dev/zero
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

const HostileCase kHostileCases[] = {
    {"index_fifo", true, true},
    {"index_link_to_dev_zero", true, false},
    {"log_fifo", false, true},
    {"log_link_to_dev_zero", false, false},
};

class HostileHistoryFileTest : public testing::TestWithParam<HostileCase> {};

// A FIFO would block the reader for good and /dev/zero would fill the memory:
// each reads like a missing file instead. The reads run in a child process, so
// that a regression fails at the deadline instead of hanging.
TEST_P(HostileHistoryFileTest, ReadsLikeAMissingFile) {
  const HostileCase& c = GetParam();
  TestDir dir;
  const std::string app = dir.MakeFolder("app");
  dir.MakeFolder("app/history");
  const std::string hostile = c.index ? HistoryIndexPath(app) : HistoryLogPath(app, "s");
  if (c.fifo)
    ASSERT_EQ(::mkfifo(hostile.c_str(), 0666), 0);
  else
    ASSERT_EQ(::symlink("/dev/zero", hostile.c_str()), 0);
  if (!c.index) dir.Touch("app/his.bin", hostile + "\r\n");
  const std::string other = dir.Touch("app/history/other.txt");
  const int code = WaitChild(StartChild([&] {
    if (!ListHistoryLogs(app).empty()) return 1;
    if (!ReadHistoryLog(app, "s").empty()) return 2;
    RegisterHistoryLog(app, other, HistoryLock(app));
    if (ListHistoryLogs(app) != std::vector<std::string>{"other"}) return 3;
    return 0;
  }));
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(HistoryIndexPath(app))))
      << "the index is a regular file again";
  // The line of a log in whose place something else is stays, like that of a
  // log not found: it is not offered.
  EXPECT_EQ(dir.Read("app/his.bin"), (c.index ? "" : hostile + "\r\n") + other + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, HostileHistoryFileTest, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Should another program append to the log between a line and its take-back,
// the log is left as it is and the failure reported: cutting it back would
// cut away what the other program wrote.
TEST(HistoryLogTest, TakingALineBackNeverCutsBytesThatOthersWrote) {
  for (const bool failedWrite : {false, true}) {
    SCOPED_TRACE(failedWrite ? "a write cut short" : "a rename that failed");
    TestDir dir;
    const std::string path = dir.Touch("history/s.txt");
    const auto appendForeign = [&] { std::ofstream(path, std::ios::binary | std::ios::app) << "/x/foreign|y\r\n"; };
    HistoryLogWriter log(path, HistoryLock(dir.Path()));
    log.Write("/a/1", "x");
    if (failedWrite) {
      const ScopedHook hook([&](fs::Call call, const std::string&) {
        if (call != fs::Call::ShortWrite) return 0;
        appendForeign();
        return ENOSPC;
      });
      EXPECT_THROW(log.Write("/a/2", "y"), HistoryError);
    } else {
      log.Write("/a/2", "y");
      appendForeign();
      EXPECT_THROW(log.Unwrite(), HistoryError);
    }
    log.Close();
    const std::vector<HistoryLine> lines = ReadHistoryLog(dir.Path(), "s");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], (HistoryLine{"/a/1", "x"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), HistoryLine{"/x/foreign", "y"}), lines.end());
  }
}

TEST(HistoryLogTest, AReadErrorKeepsTheLinesReadBeforeIt) {
  TestDir dir;
  std::string content;
  for (int i = 0; i < 20000; ++i) content += "/a/" + std::to_string(i) + "|x\r\n";
  dir.Touch("history/s.txt", content);
  const ScopedFault readFails(fs::Call::Read, "s.txt", EIO, 1);
  std::vector<HistoryLine> lines;
  EXPECT_THROW(ReadHistoryLog(dir.Path(), "s", lines), HistoryError);
  EXPECT_GT(lines.size(), 0u);
  EXPECT_LT(lines.size(), 20000u);
  EXPECT_EQ(lines.front(), (HistoryLine{"/a/0", "x"}));
}

}  // namespace

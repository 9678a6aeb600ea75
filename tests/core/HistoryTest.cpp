/*
 * Tests the history layer. HistoryStamp names each log by local time. FormatHistoryLine and
 * ParseHistoryLine turn an old path and a new name into one text line and back. RegisterHistoryLog
 * adds a log's path to the his.bin index under a HistoryLock, and ListHistoryLogs and
 * ReadHistoryLog read the index and a log back. Injected faults, hooks, FIFOs, links and
 * concurrent processes check that failures keep the index whole, leave no temporaries and keep
 * lines that others wrote.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

#include "ChildProcess.h"
#include "FaultInjection.h"
#include "History.h"
#include "HistoryLock.h"
#include "PinnedTimeZone.h"
#include "TestDir.h"

using namespace quenlo;

namespace {

// A stamp in UTC or in the machine's own zone fails these checks.
TEST(HistoryStampTest, IsLocalTimeWithFixedWidthsAnd24Hours) {
  // In POSIX TZ syntax "CST-8" is 8 hours east of UTC. So 02:20:30 UTC becomes 10-20-30, and
  // 16:05:09 UTC on 1 January becomes 00-05-09 on 2 January.
  const PinnedTimeZone china("CST-8");
  EXPECT_EQ(HistoryStamp(1272680430), "2010-05-01 10-20-30");  // 02:20:30 UTC
  EXPECT_EQ(HistoryStamp(1767283509), "2026-01-02 00-05-09");  // the day before in UTC
  EXPECT_EQ(HistoryStamp(1798693200), "2026-12-31 13-00-00");
}

// The app folder is prefixed as given, so it must end with a slash.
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

// A plain line begins with the old path's slash, so a leading % can mark the escaped form, and a %
// inside a plain line needs no escaping. Bars in names, line breaks, blanks or control characters
// at the ends, invalid UTF-8 and relative old paths all force the escaped form.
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

// Each case must round-trip exactly and contain no CR or LF, because the log is split into lines.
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

// Rejected: blank lines, lines with no bar, a bad escape like %G0 or a cut-off %4, raw NUL bytes,
// and escaped %00.
TEST(HistoryLineTest, MalformedLinesAreSkipped) {
  using namespace std::string_literals;
  for (const std::string& text : {""s, "   "s, "no bar here"s, "%/a/b|%G0"s, "%/a/b|x%4"s, "/a/b\0c|x"s, "/a/b|x\0"s,
                                  "\0/a/b|x"s, "%/a/b|x%00y"s, "%/a%00/b|x"s})
    EXPECT_FALSE(ParseHistoryLine(text).has_value()) << testing::PrintToString(text);
  // Unescaped lines are trimmed at both ends, and only the first bar splits them, so later bars
  // stay in the new name.
  EXPECT_EQ(ParseHistoryLine("  /a/b c|d e \t"), (HistoryLine{"/a/b c", "d e"}));
  EXPECT_EQ(ParseHistoryLine("/a/b|c|d"), (HistoryLine{"/a/b", "c|d"}));
}

// Undo needs an absolute old path with a file name, and a new name that is one component other
// than empty, "." or "..". So "..x" passes, but anything containing a slash does not.
TEST(HistoryLineTest, LinesThatNoRunWritesAreReadButNotUndoable) {
  const struct {
    const char* text;
    bool undoable;
  } cases[] = {{"/a/b|x", true},   {"/a/b|..x", true}, {"relative/path|x", false}, {"/a/b|", false},
               {"/a/b|..", false}, {"/a/b|.", false},  {"/a/b|../../etc/passwd", false},
               {"/a/b|sub/x", false}, {"/a/|x", false}, {"|x", false}};
  for (const auto& c : cases) {
    const auto line = ParseHistoryLine(c.text);
    ASSERT_TRUE(line.has_value()) << c.text;
    EXPECT_EQ(IsUndoable(*line), c.undoable) << c.text;
  }
}

// The index line is the full log path plus CRLF, while listing gives only the stamp, the file name
// without .txt.
TEST(HistoryIndexTest, FirstRegistrationCreatesTheIndexWithOneLine) {
  TestDir dir;
  const std::string log = dir.Touch("history/2010-05-01 10-20-30.txt");
  RegisterHistoryLog(dir.Path(), log, HistoryLock(dir.Path()));
  EXPECT_EQ(dir.Read("his.bin"), log + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()), std::vector<std::string>{"2010-05-01 10-20-30"});
}

// Blank lines and lines for logs that no longer exist are dropped, and the duplicate older line
// stays. LF endings are rewritten as CRLF, and the new log goes last, while ListHistoryLogs
// returns newest first.
TEST(HistoryIndexTest, RegistrationDropsBlankAndStaleLinesAndKeepsTheRestAsTheyWere) {
  TestDir dir;
  const std::string older = dir.Touch("history/2010-01-01 00-00-01.txt");
  const std::string newer = dir.Touch("history/2010-01-01 00-00-02.txt");
  dir.Touch("his.bin", older + "\r\n\r\n   \n" + dir.Path("history/gone.txt") + "\n" + older + "\n");
  RegisterHistoryLog(dir.Path(), newer, HistoryLock(dir.Path()));
  EXPECT_EQ(dir.Read("his.bin"), older + "\r\n" + older + "\r\n" + newer + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()),
            (std::vector<std::string>{"2010-01-01 00-00-02", "2010-01-01 00-00-01", "2010-01-01 00-00-01"}));
}

// Lines are trimmed before the existence check, and a missing index lists as empty.
TEST(HistoryIndexTest, ListingSkipsMissingLogsAndTrimsLines) {
  TestDir dir;
  const std::string log = dir.Touch("history/2010-01-01 00-00-01.txt");
  dir.Touch("his.bin", "  " + log + " \r\n" + dir.Path("history/deleted.txt") + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()), std::vector<std::string>{"2010-01-01 00-00-01"});
  TestDir empty;
  EXPECT_TRUE(ListHistoryLogs(empty.Path()).empty());
}

// Whether the write, the sync or the final rename of the replacement fails, the error names
// his.bin and the old index keeps its content.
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
  // Only the index, the history folder and the lock file may be left in the folder.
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

// A stale temporary is his.bin, a dot and exactly six letters or digits, and it must be a regular
// file. Other lengths, other characters or prefixes, folders and links are kept, and the link's
// target keeps its content.
TEST(HistoryIndexTest, RegistrationRemovesTheTemporariesThatAKilledReplacementLeft) {
  TestDir dir;
  for (const char* stale : {"his.bin.a1B2c3", "his.bin.ZZZZZZ"}) dir.Touch(stale, "a whole old index");
  // Only regular files named exactly like a temporary of the index go.
  for (const char* other : {"his.bin.a1B2c", "his.bin.a1B2c34", "his.bin.a1-2c3", "xhis.bin.a1B2c3", "his.binXa1B2c3"})
    dir.Touch(other, "kept");
  dir.MakeFolder("his.bin.Folder");
  const std::string target = dir.Touch("elsewhere/target", "kept");
  ASSERT_EQ(::symlink(target.c_str(), dir.Path("his.bin.Link01").c_str()), 0);
  const std::string log = dir.Touch("history/a.txt");
  RegisterHistoryLog(dir.Path(), log, HistoryLock(dir.Path()));
  EXPECT_EQ(Names(dir.Path()),
            (std::set<std::string>{"his.bin", "his.lock", "history", "elsewhere", "his.bin.a1B2c", "his.bin.a1B2c34",
                                   "his.bin.a1-2c3", "xhis.bin.a1B2c3", "his.binXa1B2c3", "his.bin.Folder",
                                   "his.bin.Link01"}));
  EXPECT_EQ(dir.Read("elsewhere/target"), "kept");
  EXPECT_EQ(dir.Read("his.bin"), log + "\r\n");
}

// Two copies of the program sharing one history: every registration of both
// ends up in the index.
TEST(HistoryIndexTest, TwoProcessesRegisteringAtOnceLoseNoRegistration) {
  TestDir dir;
  constexpr int kEach = 100;
  std::vector<std::string> logs;
  for (int i = 0; i < 2 * kEach; ++i) logs.push_back(dir.Touch("history/" + std::to_string(i) + ".txt"));
  // Two workers, k = 0 and k = 1, each register 100 distinct logs. The lock has to serialise each
  // read-and-replace of his.bin, or one worker's rewrite would drop the other's lines.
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
  // First an app folder that does not exist, then one where his.lock is a link to another file.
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

TEST(HistoryLogTest, ReadingSkipsBlankLinesAndKeepsTheOrderOfTheFile) {
  TestDir dir;
  // CRLF and LF both end lines. The escaped line keeps its LF inside the new name, and a missing
  // log reads as empty.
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
  // A line far longer than the longest a run writes is skipped, not kept.
  content += "/a/" + std::string(10 << 20, 'x') + "|y\r\n";  // 10 MB
  // The explicit length 11 keeps the NUL byte inside the string.
  content += std::string("/a/n\0ul|z\r\n", 11);
  content += "%/a/e|%00\r\n";
  content += FormatHistoryLine(longest) + "\r\n";
  // The last line has no line ending and is still read.
  content += "/a/2|w";
  dir.Touch("history/s.txt", content);
  EXPECT_EQ(ReadHistoryLog(dir.Path(), "s"), (std::vector<HistoryLine>{{"/a/1", "x"}, longest, {"/a/2", "w"}}));
}

struct HostileCase {
  const char* label;
  bool index;      // his.bin, else the log
  bool fifo;       // a FIFO, else a link to /dev/zero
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
  // In the log cases his.bin points at the hostile log, so listing must reach it and skip it.
  if (!c.index) dir.Touch("app/his.bin", hostile + "\r\n");
  const std::string other = dir.Touch("app/history/other.txt");
  // StartChild runs the checks in a child process; its exit code names the failing step, 1 to 3,
  // or 0 on success.
  const int code = WaitChild(StartChild([&] {
    if (!ListHistoryLogs(app).empty()) return 1;
    if (!ReadHistoryLog(app, "s").empty()) return 2;
    RegisterHistoryLog(app, other, HistoryLock(app));
    if (ListHistoryLogs(app) != std::vector<std::string>{"other"}) return 3;
    return 0;
  }));
  EXPECT_EQ(code, 0);
  // Registering must replace a FIFO or link at the index path with a regular file.
  ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(HistoryIndexPath(app))))
      << "the index is a regular file again";
  EXPECT_EQ(dir.Read("app/his.bin"), other + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, HostileHistoryFileTest, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Should another program append to the log between a line and its take-back,
// the log is left as it is and the failure reported: cutting it back would
// cut away what the other program wrote.
TEST(HistoryLogTest, TakingALineBackNeverCutsBytesThatOthersWrote) {
  // Covers both ways a line is taken back: a write cut short, and Unwrite after a failed rename.
  // In both, a foreign line appended in between must survive.
  for (const bool failedWrite : {false, true}) {
    SCOPED_TRACE(failedWrite ? "a write cut short" : "a rename that failed");
    TestDir dir;
    const std::string path = dir.Touch("history/s.txt");
    const auto appendForeign = [&] { std::ofstream(path, std::ios::binary | std::ios::app) << "/x/foreign|y\r\n"; };
    HistoryLogWriter log(path, HistoryLock(dir.Path()));
    log.Write({"/a/1", "x"});
    if (failedWrite) {
      // The hook cuts the second line's write short, appends the foreign line in between, and then
      // fails with ENOSPC.
      const ScopedHook hook([&](fs::Call call, const std::string&) {
        if (call != fs::Call::ShortWrite) return 0;
        appendForeign();
        return ENOSPC;
      });
      EXPECT_THROW(log.Write({"/a/2", "y"}), HistoryError);
    } else {
      log.Write({"/a/2", "y"});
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
  // The overload with an out-parameter keeps the lines parsed before the read error, starting with
  // the first line of the file.
  EXPECT_THROW(ReadHistoryLog(dir.Path(), "s", lines), HistoryError);
  EXPECT_GT(lines.size(), 0u);
  EXPECT_LT(lines.size(), 20000u);
  EXPECT_EQ(lines.front(), (HistoryLine{"/a/0", "x"}));
}

}  // namespace

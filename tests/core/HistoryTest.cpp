#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>

#include "FaultInjection.h"
#include "History.h"
#include "TestDir.h"

using namespace quenlo;

namespace {

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(HistoryStampTest, IsLocalTimeWithFixedWidthsAnd24Hours) {
  EXPECT_EQ(HistoryStamp(LocalTime(2010, 5, 1, 10, 20, 30)), "2010-05-01 10-20-30");
  EXPECT_EQ(HistoryStamp(LocalTime(2026, 1, 2, 0, 5, 9)), "2026-01-02 00-05-09");
  EXPECT_EQ(HistoryStamp(LocalTime(2026, 12, 31, 13, 0, 0)), "2026-12-31 13-00-00");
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
  if (c.line.OldFullPath.front() != '/') return;  // not undoable, passed over when read
  const auto back = ParseHistoryLine(text);
  ASSERT_TRUE(back.has_value()) << text;
  EXPECT_EQ(*back, c.line) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, HistoryLineTest, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(HistoryLineTest, LinesThatNameNoSafeUndoArePassedOver) {
  for (const char* text : {"", "   ", "no bar here", "relative/path|x", "/a/b|", "/a/b|../../etc/passwd", "/a/b|..",
                           "/a/b|sub/x", "%/a/b|%G0", "%/a/b|x%4", "/a/|x"})
    EXPECT_FALSE(ParseHistoryLine(text).has_value()) << text;
  EXPECT_EQ(ParseHistoryLine("  /a/b c|d e \t"), (HistoryLine{"/a/b c", "d e"}));
  EXPECT_EQ(ParseHistoryLine("/a/b|c|d"), (HistoryLine{"/a/b", "c|d"}));
}

TEST(HistoryIndexTest, FirstRegistrationCreatesTheIndexWithOneLine) {
  TestDir dir;
  const std::string log = dir.Touch("history/2010-05-01 10-20-30.txt");
  RegisterHistoryLog(dir.Path(), log);
  EXPECT_EQ(dir.Read("his.bin"), log + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()), std::vector<std::string>{"2010-05-01 10-20-30"});
}

TEST(HistoryIndexTest, RegistrationDropsBlankAndStaleLinesAndKeepsTheRestAsTheyWere) {
  TestDir dir;
  const std::string older = dir.Touch("history/2010-01-01 00-00-01.txt");
  const std::string newer = dir.Touch("history/2010-01-01 00-00-02.txt");
  dir.Touch("his.bin", older + "\r\n\r\n   \n" + dir.Path("history/gone.txt") + "\n" + older + "\n");
  RegisterHistoryLog(dir.Path(), newer);
  EXPECT_EQ(dir.Read("his.bin"), older + "\r\n" + older + "\r\n" + newer + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()),
            (std::vector<std::string>{"2010-01-01 00-00-02", "2010-01-01 00-00-01", "2010-01-01 00-00-01"}));
}

TEST(HistoryIndexTest, ListingSkipsMissingLogsAndTrimsLines) {
  TestDir dir;
  const std::string log = dir.Touch("history/2010-01-01 00-00-01.txt");
  dir.Touch("his.bin", "  " + log + " \r\n" + dir.Path("history/deleted.txt") + "\r\n");
  EXPECT_EQ(ListHistoryLogs(dir.Path()), std::vector<std::string>{"2010-01-01 00-00-01"});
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
      RegisterHistoryLog(dir.Path(), dir.Touch("history/b.txt"));
      ADD_FAILURE() << "no error";
    } catch (const HistoryError& error) {
      EXPECT_NE(std::string(error.what()).find(dir.Path("his.bin")), std::string::npos) << error.what();
    }
    EXPECT_EQ(dir.Read("his.bin"), log + "\r\n");
  }
  int leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    leftovers += entry.path().filename() != "his.bin" && entry.path().filename() != "history";
  EXPECT_EQ(leftovers, 0) << "temporary files are removed";
}

TEST(HistoryLogTest, ReadingSkipsBlankLinesAndKeepsTheOrderOfTheFile) {
  TestDir dir;
  dir.Touch("history/s.txt", "/a/2|x\r\n\r\n  \r\n/a/1|y\n" + FormatHistoryLine({"/a/b|c", "d\n"}) + "\r\n");
  EXPECT_EQ(ReadHistoryLog(dir.Path(), "s"),
            (std::vector<HistoryLine>{{"/a/2", "x"}, {"/a/1", "y"}, {"/a/b|c", "d\n"}}));
  EXPECT_TRUE(ReadHistoryLog(dir.Path(), "missing").empty());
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

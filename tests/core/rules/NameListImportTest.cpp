#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fs/FileSystem.h"
#include "core/list/ListExport.h"
#include "core/rules/NameListImport.h"
#include "support/ListFields.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// A list of files in /p/ (and /q/ for names given with a folder), not on disk.
void Fill(RenameList& list, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) list.AddFiles({path.find('/') == std::string::npos ? "/p/" + path : path});
}

std::vector<std::string> NewFileNames(const RenameList& list) {
  std::vector<std::string> names;
  for (std::size_t pos = 0; pos < list.Count(); ++pos)
    names.push_back(list.EntryAt(pos).NewName + "|" + list.EntryAt(pos).NewExt);
  return names;
}

// Reads text against the list and applies it when it is accepted.
NameListReading Import(RenameList& list, std::string_view text, NameListOptions options) {
  NameListReading reading = ReadNameList(list, text, options);
  ApplyNameList(list, reading);
  return reading;
}

TEST(NameListImportTest, InOrderGivesEachEntryItsLine) {
  RenameList list;
  Fill(list, {"a.mp4", "b.mp4", "c"});
  // Pasted from a spreadsheet's column: CR LF, one name quoted for its comma,
  // blank lines at the end.
  const auto reading = Import(list, "第一集\r\n\"第二集, 上\"\r\n第三集.avi\r\n\r\n  \r\n", {});
  ASSERT_TRUE(reading.Accepted()) << NameListRefusal(reading);
  EXPECT_EQ(reading.lines, 3u);
  // The planned extension stays, and the whole line is the name.
  EXPECT_EQ(NewFileNames(list), (std::vector<std::string>{"第一集|.mp4", "第二集, 上|.mp4", "第三集.avi|"}));
}

TEST(NameListImportTest, WithoutKeepingTheExtensionADotSplitsTheLine) {
  RenameList list;
  Fill(list, {"a.mp4", "b.mp4"});
  list.AddPaths({{"/p/folder.d", true}});
  Import(list, "x.avi\ny\nz.e", {.keepExtension = false});
  EXPECT_EQ(NewFileNames(list),
            (std::vector<std::string>{"x|.avi", "y|", "z.e|"}));  // a folder's name has no extension
}

TEST(NameListImportTest, KeepingTheExtensionDoesNotWriteItTwice) {
  RenameList list;
  Fill(list, {"a.jpg", "b.jpg"});
  Import(list, "x.jpg\ny.png", {});
  EXPECT_EQ(NewFileNames(list), (std::vector<std::string>{"x|.jpg", "y.png|.jpg"}));
}

struct RefusalCase {
  const char* label;
  NameListOptions options;
  const char* text;
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

const std::string kLong(256, 'x');

const RefusalCase kRefusals[] = {
    {"too_few_lines", {}, "x\ny\n\n", "列表有 2 行，文件有 3 个。"},
    {"too_many_lines", {}, "w\nx\ny\nz", "列表有 4 行，文件有 3 个。"},
    {"empty_slash_and_blank_inside", {}, "x\n\na/b", "第 2 行：新文件名为空\n第 3 行：新文件名含有“/”"},
    {"dots_and_tab",
     {.keepExtension = false},
     "..\nx\ty\nz",
     "第 1 行：新文件名不是有效的文件名\n第 2 行：新文件名含有制表符、换行等控制字符"},
    {"broken_quotes", {}, "\"x\"y\nz\n\"w", "第 1 行：引号不成对\n第 3 行：引号不成对"},
    {"not_listed_and_missing_column",
     {.order = NameListOrder::ByOldName},
     "b.txt\tx\nnone.txt\ty\n/q/a.txt",
     "第 2 行：原文件名不在列表中\n第 3 行：缺少新文件名"},
    {"listed_twice",
     {.order = NameListOrder::ByOldName},
     "b.txt,x\n/q/a.txt,y\n/p/b.txt,z",
     "第 3 行：原文件名与第 1 行重复"},
    {"same_name_in_two_folders",
     {.order = NameListOrder::ByOldName},
     "a.txt\tx",
     "第 1 行：列表中有多个文件叫这个名字，请写出完整路径"},
    {"more_than_five", {}, "/\n/\n/", nullptr},
};

class NameListRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(NameListRefusalTest, RefusesWithTheLinesAndChangesNothing) {
  RenameList list;
  Fill(list, {"a.txt", "b.txt", "/q/a.txt"});
  if (GetParam().message == nullptr) {  // seven bad lines show the first five
    Fill(list, {"d", "e", "f", "g"});
    const auto reading = Import(list, "/\n" + kLong + "\n/\n/\n/\n/\n/", GetParam().options);
    EXPECT_EQ(NameListRefusal(reading),
              "第 1 行：新文件名含有“/”\n第 2 行：新文件名超过 255 字节\n第 3 行：新文件名含有“/”\n"
              "第 4 行：新文件名含有“/”\n第 5 行：新文件名含有“/”\n……共有 7 行有问题。");
  } else {
    const auto reading = Import(list, GetParam().text, GetParam().options);
    EXPECT_FALSE(reading.Accepted());
    EXPECT_EQ(NameListRefusal(reading), GetParam().message);
  }
  EXPECT_EQ(Fields(list, Column::NewName), Fields(list, Column::OldName));
  EXPECT_EQ(Fields(list, Column::NewExt), Fields(list, Column::OldExt));
}

INSTANTIATE_TEST_SUITE_P(Cases, NameListRefusalTest, testing::ValuesIn(kRefusals));

TEST(NameListImportTest, ByOldNameMatchesNamesAndFullPaths) {
  RenameList list;
  Fill(list, {"a.txt", "b,1.txt", "/q/a.txt", "c.txt"});
  // Tabs from a spreadsheet's clipboard; a full path tells the two a.txt apart;
  // an entry not named keeps its planned name.
  auto reading =
      Import(list, "/p/a.txt\tA.txt\r\n/q/a.txt\tQ.txt\r\nb,1.txt\tB.txt\r\n", {.order = NameListOrder::ByOldName});
  ASSERT_TRUE(reading.Accepted()) << NameListRefusal(reading);
  EXPECT_EQ(reading.separator, '\t');
  EXPECT_EQ(NewFileNames(list), (std::vector<std::string>{"A|.txt", "B|.txt", "Q|.txt", "c|.txt"}));
  // Commas, with RFC 4180 quotes, when the text has no tab.
  reading = Import(list, "\"b,1.txt\",\"B, 2\"\nc.txt,\"C \"\"x\"\"\"", {.order = NameListOrder::ByOldName});
  ASSERT_TRUE(reading.Accepted()) << NameListRefusal(reading);
  EXPECT_EQ(reading.separator, ',');
  EXPECT_EQ(NewFileNames(list), (std::vector<std::string>{"A|.txt", "B, 2|.txt", "Q|.txt", "C \"x\"|.txt"}));
}

// The list written out, edited in a spreadsheet and read back renames exactly
// what was edited: the other entries keep their fields as they were, also a
// planned name with a dot that its extension does not start.
TEST(NameListImportTest, ExportedListEditedAndReadBackChangesOnlyTheEdits) {
  TestDir dir;
  RenameList list;
  Fill(list,
       {dir.Touch("f/a.txt"), dir.Touch("f/say \"hi\", ok.txt"), dir.Touch("g/a.txt"), dir.Touch("f/第一集.mp4")});
  list.EntryAt(0).NewName = "v1.2";
  list.EntryAt(0).NewExt = "";
  for (const ListFormat format : {ListFormat::Csv, ListFormat::Tsv}) {
    const std::string path = dir.Path(format == ListFormat::Csv ? "list.csv" : "list.tsv");
    ASSERT_EQ(ExportList(list, path, format).error, 0);
    DecodedText text;
    TextFault fault{};
    ASSERT_EQ(ReadNameListFile(path, text, fault), 0);
    EXPECT_EQ(text.encoding, TextEncoding::Utf8WithBom);
    // The edit: the fourth row's new name.
    const std::size_t at = text.text.rfind("第一集.mp4");
    ASSERT_NE(at, std::string::npos);
    text.text.replace(at, std::string("第一集.mp4").size(), "第1集.mp4");
    const std::vector<std::string> before = NewFileNames(list);
    for (const bool keep : {true, false}) {
      const auto reading =
          ReadNameList(list, text.text,
                       {.order = NameListOrder::ByOldName, .keepExtension = keep, .separator = SeparatorOfFile(path)});
      ASSERT_TRUE(reading.Accepted()) << NameListRefusal(reading);
      EXPECT_TRUE(reading.header);
      ASSERT_EQ(reading.assignments.size(), 1u);
      EXPECT_EQ(reading.assignments[0].pos, 3u);
      EXPECT_EQ(reading.assignments[0].name + "|" + reading.assignments[0].ext, "第1集|.mp4");
    }
    ApplyNameList(list, ReadNameList(list, text.text, {.order = NameListOrder::ByOldName}));
    std::vector<std::string> expected = before;
    expected[3] = "第1集|.mp4";
    EXPECT_EQ(NewFileNames(list), expected);
    list.EntryAt(3).NewName = "第一集";
  }
}

TEST(NameListImportTest, ExportWritesTheColumnsForASpreadsheet) {
  RenameList list;
  Fill(list, {"a.txt", "/q/b, c.txt"});
  list.EntryAt(0).NewName = "新";
  EXPECT_EQ(ListText(list, ListFormat::Csv),
            "\xEF\xBB\xBF位置,原文件名,新文件名\r\n/p/,a.txt,新.txt\r\n/q/,\"b, c.txt\",\"b, c.txt\"\r\n");
  EXPECT_EQ(ListText(list, ListFormat::Tsv),
            "\xEF\xBB\xBF位置\t原文件名\t新文件名\r\n/p/\ta.txt\t新.txt\r\n/q/\tb, c.txt\tb, c.txt\r\n");
}

// A failed write leaves the file that was there, and no new file beside it.
TEST(NameListImportTest, FailedExportLeavesTheOldFile) {
  TestDir dir;
  const std::string path = dir.Touch("list.csv", "old");
  RenameList list;
  Fill(list, {"a.txt"});
  fs::SetFaultHook([](fs::Call call, const std::string&) { return call == fs::Call::Write ? ENOSPC : 0; });
  const ExportOutcome outcome = ExportList(list, path, ListFormat::Csv);
  fs::SetFaultHook({});
  EXPECT_EQ(outcome.error, ENOSPC);
  EXPECT_EQ(dir.Read("list.csv"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(NameListImportTest, FilesAreDecodedOrRefused) {
  TestDir dir;
  DecodedText text;
  TextFault fault{};
  EXPECT_EQ(ReadNameListFile(dir.Touch("gbk.txt", "\xB5\xDA\xD2\xBB\xBC\xAF\r\n"), text, fault), 0);
  EXPECT_EQ(text.encoding, TextEncoding::Gbk);
  EXPECT_EQ(text.text, "第一集\r\n");
  EXPECT_EQ(ReadNameListFile(dir.Touch("photo.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)), text, fault), 0);
  EXPECT_EQ(fault, TextFault::Binary);
  EXPECT_EQ(ReadNameListFile(dir.Path("missing.txt"), text, fault), ENOENT);
  EXPECT_EQ(ReadNameListFile(dir.MakeFolder("folder"), text, fault), fs::kNotRegularFile);
}

}  // namespace

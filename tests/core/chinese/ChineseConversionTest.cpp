#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/chinese/ChineseScript.h"
#include "core/chinese/HalfWidth.h"
#include "core/rules/ChineseConversion.h"
#include "core/run/Undo.h"
#include "core/util/ParallelWork.h"
#include "support/FaultInjection.h"
#include "support/PinyinTables.h"
#include "support/RunFixture.h"

using namespace quenlo;

namespace {

using Conv = ChineseConversion;
using Variant = ChineseVariant;

ChineseConversionOptions Choose(Conv conversion, Variant variant = Variant::Common) {
  ChineseConversionOptions choice;
  choice.conversion = conversion;
  choice.simplifiedFrom = choice.traditionalTo = variant;
  return choice;
}

// The planned names after the rule, one entry per name, each with ext.
// kept, when given, hears how many entries kept their names as unsound.
std::vector<std::string> Applied(ChineseData& data, const ChineseConversionOptions& choice,
                                 const std::vector<std::string>& names, const std::string& ext = ".txt",
                                 std::size_t* kept = nullptr) {
  RenameList list;
  for (const std::string& name : names) list.Append({"old", ".old", name, ext, "", SharedText("/p/")});
  const std::size_t keptHere = ApplyChineseConversion(list, choice, data).Kept;
  if (kept) *kept = keptHere;
  std::vector<std::string> result;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.EntryAt(i).NewExt, ext);
    result.push_back(list.EntryAt(i).NewName);
  }
  return result;
}

struct ScriptCase {
  Conv conversion;
  Variant variant;
  std::string name, want;  // want equal to name when it must stay
};

// Phrases, not characters: 髮 and 發 are both 发, and 头发 and 发展 take
// different characters back. The Taiwan variant has Taiwan's own words.
const ScriptCase kScriptCases[] = {
    {Conv::ToSimplified, Variant::Common, "頭髮護理", "头发护理"},
    {Conv::ToSimplified, Variant::Common, "發展報告", "发展报告"},
    {Conv::ToSimplified, Variant::Common, "銀行行長", "银行行长"},
    {Conv::ToSimplified, Variant::Common, "IMG_2023_臺灣旅遊_01 (2)", "IMG_2023_台湾旅游_01 (2)"},
    {Conv::ToSimplified, Variant::Common, "头發", "头发"},  // Simplified and Traditional mixed
    {Conv::ToSimplified, Variant::Taiwan, "軟體發展", "软件发展"},
    {Conv::ToSimplified, Variant::Taiwan, "資料夾", "文件夹"},
    {Conv::ToSimplified, Variant::HongKong, "頭髮", "头发"},
    {Conv::ToTraditional, Variant::Common, "头发护理", "頭髮護理"},
    {Conv::ToTraditional, Variant::Common, "发展", "發展"},
    {Conv::ToTraditional, Variant::Common, "里面", "裏面"},
    {Conv::ToTraditional, Variant::Common, "DSC_0001 旅行照片", "DSC_0001 旅行照片"},
    {Conv::ToTraditional, Variant::Taiwan, "软件", "軟體"},
    {Conv::ToTraditional, Variant::Taiwan, "文件夹", "資料夾"},
    {Conv::ToTraditional, Variant::Taiwan, "数据库", "資料庫"},
    {Conv::ToTraditional, Variant::HongKong, "发展", "發展"},
    // Names already in the target form, and names without Chinese.
    {Conv::ToSimplified, Variant::Common, "头发护理", "头发护理"},
    {Conv::ToSimplified, Variant::Common, "乾隆", "乾隆"},
    {Conv::ToTraditional, Variant::Common, "頭髮護理", "頭髮護理"},
    {Conv::ToSimplified, Variant::Common, "IMG_0001", "IMG_0001"},
    {Conv::ToTraditional, Variant::Taiwan, "Café Müller", "Café Müller"},
    // A Simplified name holds no Traditional character, so Taiwan's words do
    // not reach it: 文件 would become 文档, and converting 資料夾 twice would
    // end there.
    {Conv::ToSimplified, Variant::Taiwan, "文件夹", "文件夹"},
};

TEST(ChineseScriptTest, ConvertsPhraseByPhraseAndTwiceGivesWhatOnceGives) {
  ChineseData data;
  for (const ScriptCase& c : kScriptCases) {
    SCOPED_TRACE(c.name);
    const ChineseConversionOptions choice = Choose(c.conversion, c.variant);
    const std::vector<std::string> once = Applied(data, choice, {c.name});
    EXPECT_EQ(once[0], c.want);
    EXPECT_EQ(Applied(data, choice, once)[0], c.want);
  }
}

TEST(ChineseHalfWidthTest, FullWidthFormsBecomeAsciiExceptTheSolidus) {
  struct Case {
    std::string name;
    bool punctuation;
    std::string want;
  };
  const Case cases[] = {
      {"ＩＭＧ＿００１（终版）", false, "IMG_001(终版)"},
      {"ｈｅｌｌｏ　ｗｏｒｌｄ！～", false, "hello world!~"},
      {"Ａ／Ｂ", false, "A／B"},  // "/" would make the name a path
      {"！＂＃＄％＆＇＊＋，－．：；＜＝＞？＠［＼］＾｀｛｜｝", false, "!\"#$%&'*+,-.:;<=>?@[\\]^`{|}"},
      {"《三体》。「一」、『二』【三】〖四〗〈五〉“六”‘七’", false,
       "《三体》。「一」、『二』【三】〖四〗〈五〉“六”‘七’"},
      {"《三体》。「一」、『二』【三】〖四〗〈五〉“六”‘七’", true, "<三体>.[一],[二][三][四]<五>\"六\"'七'"},
      {"ｱｲｳ￥￠", true, "ｱｲｳ￥￠"},  // half-width katakana and the currency signs are no ASCII forms
      {"已经是 ASCII", true, "已经是 ASCII"},
  };
  ChineseData data;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChineseConversionOptions choice = Choose(Conv::ToHalfWidth);
    choice.halfWidthPunctuation = c.punctuation;
    const std::vector<std::string> once = Applied(data, choice, {c.name});
    EXPECT_EQ(once[0], c.want);
    EXPECT_EQ(Applied(data, choice, once)[0], c.want);
  }
}

// A conversion whose result would be no sound name leaves that entry as it
// is; the others still convert. Names that are no valid UTF-8 are left to
// the repair rule.
TEST(ChineseConversionListTest, NeverMakesANameWorse) {
  TestDir dir;
  ChineseData data({"/usr/share/opencc/", WritePinyinTables(dir, "rime", "中\tzhong\t1\n", "中\tzhong1\t1\n")});
  ChineseConversionOptions halfWidth = Choose(Conv::ToHalfWidth);
  std::size_t kept = 0;
  EXPECT_EQ(Applied(data, halfWidth, {"．．", "．", "ＯＫ", "．ｂａｓｈｒｃ"}, "", &kept),
            (std::vector<std::string>{"．．", "．", "OK", ".bashrc"}));
  EXPECT_EQ(kept, 2u);

  ChineseConversionOptions pinyin = Choose(Conv::ToPinyin);
  std::string long80;  // 240 bytes; its pinyin would take 400
  for (int i = 0; i < 80; ++i) long80 += "中";
  const std::string gbkThenTraditional = "\xC9\xCF\xBA\xA3頭髮";  // 上海 in GBK
  const std::string withNul("頭髮\0x", 8);
  EXPECT_EQ(Applied(data, pinyin, {long80, "中中", gbkThenTraditional}, ".txt", &kept),
            (std::vector<std::string>{long80, "zhongzhong", gbkThenTraditional}));
  EXPECT_EQ(kept, 1u);  // a name that is no UTF-8 is left to the repair, not counted
  EXPECT_EQ(Applied(data, Choose(Conv::ToSimplified), {gbkThenTraditional, withNul, "頭髮"}),
            (std::vector<std::string>{gbkThenTraditional, withNul, "头发"}));
}

// The planned names of every entry in order; the planned extension and every
// other field stay, the selection too.
TEST(ChineseConversionListTest, RewritesOnlyThePlannedNames) {
  ChineseData data;
  RenameList list;
  list.Append({"頭髮", ".ＴＸＴ", "頭髮", ".ＴＸＴ", "失败", SharedText("/照片/")});
  list.Append({"a", "", "發展報告", ".發", "", SharedText("/照片/")});
  list.SetSelected(1, true);
  ApplyChineseConversion(list, Choose(Conv::ToSimplified), data);
  EXPECT_EQ(list.EntryAt(0).NewName + list.EntryAt(0).NewExt, "头发.ＴＸＴ");
  EXPECT_EQ(list.EntryAt(1).NewName + list.EntryAt(1).NewExt, "发展报告.發");
  EXPECT_EQ(list.EntryAt(0).OldName + list.EntryAt(0).OldExt, "頭髮.ＴＸＴ");
  EXPECT_EQ(list.EntryAt(0).Status, "失败");
  EXPECT_EQ(list.EntryAt(0).Location.str(), "/照片/");
  EXPECT_FALSE(list.IsSelected(0));
  EXPECT_TRUE(list.IsSelected(1));
}

// A list long enough to be shared among threads gives what one name at a
// time gives, and reports its progress on the calling thread.
TEST(ChineseConversionListTest, ALongListConvertsAsEachNameAlone) {
  ChineseData data;
  const char* const words[] = {"頭髮", "發展", "IMG_", "軟體", "銀行", "照片", "臺灣", "2023"};
  const char* const traditional[] = {"護理", "報告", "資料夾"};
  RenameList list;
  std::vector<std::string> want;
  for (std::size_t i = 0; i < 5000; ++i) {
    // Every name changes, so that an entry left out shows.
    const std::string name = std::string(words[i % 8]) + traditional[i % 3] + std::to_string(i);
    list.Append({name, "", name, ".jpg", "", SharedText("/p/")});
    std::string out;
    want.push_back(data.Script(Conv::ToSimplified, Variant::Common).Convert(name, out) ? out : name);
  }
  const std::thread::id caller = std::this_thread::get_id();
  std::size_t last = 0;
  int steps = 0;
  ApplyChineseConversion(list, Choose(Conv::ToSimplified), data, [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    EXPECT_EQ(total, 5000u);
    EXPECT_GE(done, last);
    EXPECT_LT(done, total);
    last = done;
    ++steps;
  });
  EXPECT_GT(steps, 0);
  for (std::size_t i = 0; i < list.Count(); ++i) {
    ASSERT_NE(want[i], list.EntryAt(i).OldName) << i;
    ASSERT_EQ(list.EntryAt(i).NewName, want[i]) << i;
  }
}

TEST(ParallelWorkTest, EveryPositionOnceAndErrorsReachTheCaller) {
  for (const std::size_t count : {0u, 1u, 255u, 256u, 257u, 10000u}) {
    std::vector<std::atomic<int>> visits(count);
    ForEachInParallel(count, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) ++visits[i];
    });
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(visits[i], 1) << count << " " << i;
  }
  const auto failAt5000 = [](std::size_t begin, std::size_t end) {
    if (begin <= 5000 && 5000 < end) throw std::runtime_error("chunk failed");
  };
  EXPECT_THROW(ForEachInParallel(10000, failAt5000), std::runtime_error);
}

// The data is read on the first use of a conversion and kept: creating the
// store reads nothing, a second use reads nothing again.
TEST(ChineseDataTest, LoadsEachConversionOnceOnFirstUse) {
  std::mutex lock;  // the pinyin tables are read on two threads
  std::vector<std::string> opened;
  const ScopedHook hook([&](fs::Call call, const std::string& path) {
    const std::lock_guard<std::mutex> hold(lock);
    if (call == fs::Call::Open) opened.push_back(path);
    return 0;
  });
  TestDir dir;
  const std::string rime = WritePinyinTables(dir, "rime", "中\tzhong\t1\n", "中\tzhong1\t1\n");
  ChineseData data({"/usr/share/opencc/", rime});
  EXPECT_TRUE(opened.empty());
  const ScriptConverter& first = data.Script(Conv::ToSimplified, Variant::Taiwan);
  EXPECT_EQ(opened, std::vector<std::string>{"/usr/share/opencc/tw2sp.json"});
  EXPECT_EQ(&data.Script(Conv::ToSimplified, Variant::Taiwan), &first);
  EXPECT_NE(&data.Script(Conv::ToTraditional, Variant::Taiwan), &first);
  opened.clear();
  const PinyinDictionary& pinyin = data.Pinyin();
  std::vector<std::string> tables = {"/usr/share/opencc/TSCharacters.ocd2", rime + "luna_pinyin.table.txt",
                                     rime + "terra_pinyin.table.txt"};
  std::sort(opened.begin(), opened.end());
  std::sort(tables.begin(), tables.end());
  EXPECT_EQ(opened, tables);
  EXPECT_EQ(&data.Pinyin(), &pinyin);
  EXPECT_EQ(opened.size(), 3u);
}

// Missing, unreadable or broken data is named by its path, and the list
// stays as it was.
TEST(ChineseDataTest, MissingDataIsNamedAndChangesNothing) {
  TestDir dir;
  const std::string empty = dir.MakeFolder("empty");
  const std::string broken = dir.MakeFolder("broken");
  dir.Touch("broken/s2t.json", "{ not a configuration");
  const std::string rime = dir.MakeFolder("rime");
  dir.Touch("rime/luna_pinyin.table.txt", "中\tzhong\t1\n");
  struct Case {
    ChineseDataFolders folders;
    ChineseConversionOptions choice;
    std::string missing;
  };
  const Case cases[] = {
      {{empty, rime}, Choose(Conv::ToSimplified), empty + "t2s.json"},
      {{empty, rime}, Choose(Conv::ToTraditional, Variant::HongKong), empty + "s2hk.json"},
      {{broken, rime}, Choose(Conv::ToTraditional), broken + "s2t.json"},
      {{empty, rime}, Choose(Conv::ToPinyin), empty + "TSCharacters.ocd2"},
      {{"/usr/share/opencc/", empty}, Choose(Conv::ToPinyin), empty + "luna_pinyin.table.txt"},
      {{"/usr/share/opencc/", rime}, Choose(Conv::ToPinyin), rime + "terra_pinyin.table.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    ChineseData data(c.folders);
    RenameList list;
    list.Append({"頭髮", "", "頭髮", "", "", SharedText("/p/")});
    try {
      ApplyChineseConversion(list, c.choice, data);
      ADD_FAILURE() << "no error";
    } catch (const ChineseDataMissing& missing) {
      EXPECT_EQ(missing.Path(), c.missing);
      EXPECT_EQ(std::string(missing.what()), "找不到中文转换数据：" + c.missing);
    }
    EXPECT_EQ(list.EntryAt(0).NewName, "頭髮");
  }
  // Installed but unreadable.
  const ScopedFault unreadable(fs::Call::Open, "t2s.json", EACCES);
  ChineseData data;
  EXPECT_THROW(data.Script(Conv::ToSimplified, Variant::Common), ChineseDataMissing);
}

// A file named in Traditional characters is converted, renamed and undone:
// it has its exact old bytes again.
TEST(ChineseConversionRunTest, ATraditionalNameIsConvertedRenamedAndUndone) {
  RunFixture f;
  const std::string traditional = "頭髮護理_軟體發展.txt";
  RenameList list;
  list.AddFiles({f.dir.Touch("files/" + traditional, "content")});
  ChineseData data;
  ApplyChineseConversion(list, Choose(Conv::ToSimplified, Variant::Taiwan), data);
  ASSERT_EQ(list.EntryAt(0).NewName + list.EntryAt(0).NewExt, "头发护理_软件发展.txt");

  const RunFixture::RoundTrip trip = f.RunAndUndo(list);
  EXPECT_EQ(trip.left, 0u);
  EXPECT_EQ(trip.afterRun, (RunFixture::Tree{{"头发护理_软件发展.txt", "content"}}));
  EXPECT_EQ(trip.logged, std::vector<std::string>{traditional});
  EXPECT_TRUE(trip.undone);
  EXPECT_EQ(trip.afterUndo, (RunFixture::Tree{{traditional, "content"}}));
}

}  // namespace

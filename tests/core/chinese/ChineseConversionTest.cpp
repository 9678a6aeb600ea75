#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/chinese/ChineseScript.h"
#include "core/chinese/HalfWidth.h"
#include "core/rules/ChineseConversion.h"
#include "core/run/Undo.h"
#include "core/util/ParallelWork.h"
#include "support/ChildProcess.h"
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
    {Conv::ToTraditional, Variant::Common, "里面的头发", "裏面的頭髮"},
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
    // Converted once: Taiwan's words are not looked for again in the result,
    // which keeps characters both scripts have (乾, 著).
    {Conv::ToSimplified, Variant::Taiwan, "乾隆資料夾備份", "乾隆文件夹备份"},
    {Conv::ToSimplified, Variant::Taiwan, "著作權檔案", "著作权文件"},
    {Conv::ToSimplified, Variant::Taiwan, "著名程式設計", "著名编程"},
    // A Simplified name holds no character that only Traditional text has,
    // so Taiwan's words do not reach it (文件 would become 文档, 程序 进程).
    {Conv::ToSimplified, Variant::Taiwan, "文件夹", "文件夹"},
    {Conv::ToSimplified, Variant::Taiwan, "著名程序", "著名程序"},
    {Conv::ToSimplified, Variant::Taiwan, "吃饭才是正事", "吃饭才是正事"},
    // Likewise the other way: a Traditional name holds no character that
    // only Simplified text has (軟體 would become 軟件, 程式 程序).
    {Conv::ToTraditional, Variant::Taiwan, "資料庫程序", "資料庫程序"},
    {Conv::ToTraditional, Variant::Common, "里面", "里面"},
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

// Words of real file names in both scripts, with the characters both share
// (乾, 著, 干, 里, 后, 吃, 才) and the words that Taiwan writes otherwise.
const char* const kNameWords[] = {
    "頭髮",   "護理", "發展",   "報告", "銀行",   "行長",   "臺灣", "旅遊",   "軟體", "資料夾", "檔案",   "程式",
    "乾隆",   "乾杯", "著作權", "著名", "看著",   "裡面",   "後來", "皇后",   "吃飯", "才是",   "網路",   "記憶體",
    "資料庫", "影片", "演唱會", "電腦", "備份",   "照片",   "簡體", "繁體",   "鬱悶", "乾燥",   "幹部",   "雲端",
    "硬碟",   "滑鼠", "頭发",   "头发", "护理",   "发展",   "报告", "银行",   "台湾", "旅游",   "软件",   "文件夹",
    "文件",   "程序", "进程",   "著名", "干杯",   "干部",   "里面", "后来",   "网络", "内存",   "数据库", "视频",
    "演唱会", "电脑", "备份",   "简体", "繁体",   "郁闷",   "云端", "硬盘",   "鼠标", "一个",   "我们",   "音乐",
    "长城",   "重庆", "面条",   "理发", "出租车", "打印机", "信息", "周杰倫", "晴天",
};
const char* const kNameGlue[] = {"", "", "", "_", " ", "-", " (2)", "IMG_2023_", "v2", "（终版）", "01", ".bak"};

// Names put together from those words, the same ones on every run.
std::vector<std::string> GeneratedNames(std::size_t count) {
  std::vector<std::string> names;
  std::uint32_t state = 12345;
  const auto next = [&](std::size_t bound) {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::size_t>(state >> 8) % bound;
  };
  while (names.size() < count) {
    std::string name;
    for (std::size_t words = 1 + next(4); words > 0; --words) {
      name += kNameGlue[next(std::size(kNameGlue))];
      name += kNameWords[next(std::size(kNameWords))];
    }
    names.push_back(std::move(name));
  }
  return names;
}

// The conversion library's own command converts the lines of a file.
std::vector<std::string> ConvertedByCommand(const TestDir& dir, const std::string& config,
                                            const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) (text += name) += '\n';
  const std::string in = dir.Touch(config + ".in", text), out = dir.Path(config + ".out");
  const pid_t child = StartChild([&] {
    const char* const argv[] = {"opencc", "-c", config.c_str(), "-i", in.c_str(), "-o", out.c_str(), nullptr};
    ::execv("/usr/bin/opencc", const_cast<char* const*>(argv));
    return 127;
  });
  EXPECT_EQ(WaitChild(child, std::chrono::seconds(120)), 0) << config;
  std::vector<std::string> lines;
  std::istringstream converted(dir.Read(config + ".out"));
  for (std::string line; std::getline(converted, line);) lines.push_back(line);
  return lines;
}

// Every name the rule converts is, byte for byte, what the library's own
// command makes of it with the same configuration; a name it leaves alone
// holds nothing that only the source script has, and stays alike when
// converted again.
TEST(ChineseScriptTest, EqualsTheLibrarysCommandOnEveryNameItConverts) {
  const struct {
    Conv conversion;
    Variant variant;
    const char* config;
  } configs[] = {
      {Conv::ToSimplified, Variant::Common, "t2s.json"},    {Conv::ToSimplified, Variant::Taiwan, "tw2sp.json"},
      {Conv::ToSimplified, Variant::HongKong, "hk2s.json"}, {Conv::ToTraditional, Variant::Common, "s2t.json"},
      {Conv::ToTraditional, Variant::Taiwan, "s2twp.json"}, {Conv::ToTraditional, Variant::HongKong, "s2hk.json"},
  };
  TestDir dir;
  ChineseData data;
  const std::vector<std::string> names = GeneratedNames(3000);
  for (const auto& c : configs) {
    SCOPED_TRACE(c.config);
    const std::vector<std::string> want = ConvertedByCommand(dir, c.config, names);
    ASSERT_EQ(want.size(), names.size());
    const ScriptConverter& script = data.Script(c.conversion, c.variant);
    std::size_t converted = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string out, again;
      if (!script.Convert(names[i], out)) continue;
      ++converted;
      ASSERT_EQ(out, want[i]) << names[i];
      EXPECT_TRUE(!script.Convert(out, again) || again == out) << names[i] << " -> " << out << " -> " << again;
    }
    EXPECT_GT(converted, names.size() / 2);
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
  ChineseData data(WritePinyinTables(dir, "rime", {"中\tzhong\t1\n", "中\tzhong1\t1\n", "", ""}));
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

// With only ASCII wanted, a name whose pinyin still holds other characters
// keeps its name, and those characters are told.
TEST(ChineseConversionListTest, ANameThatCannotBecomeAsciiKeepsItsName) {
  TestDir dir;
  ChineseData data(WritePinyinTables(
      dir, "rime", {"中\tzhong\t1\n文\twen\t1\n", "", "", "\t0x4E2D: \"zhōng\",\n\t0x6587: \"wén\",\n"}));
  ChineseConversionOptions pinyin = Choose(Conv::ToPinyin);
  pinyin.pinyin.separator = " ";
  RenameList list;
  for (const char* name : {"中文（一）", "Café中文", "中鿯文", "Crème", "IMG_01"})
    list.Append({name, "", name, ".jpg", "", SharedText("/p/")});
  const RuleOutcome outcome = ApplyChineseConversion(list, pinyin, data);
  EXPECT_EQ(list.EntryAt(0).NewName, "中文（一）");  // 一 has no reading in these tables
  EXPECT_EQ(list.EntryAt(1).NewName, "Café中文");
  EXPECT_EQ(list.EntryAt(2).NewName, "中鿯文");
  ASSERT_EQ(outcome.Counts.size(), 1u);
  EXPECT_EQ(outcome.Counts[0].Count, 4u);
  std::vector<std::string> chars;
  for (const auto& [pos, c] : outcome.Counts[0].Items) chars.push_back(c);
  EXPECT_EQ(chars, (std::vector<std::string>{"一", "é", "鿯", "è"}));
  EXPECT_EQ(outcome.Kept, 0u);
  pinyin.pinyin.asciiOnly = false;
  EXPECT_TRUE(ApplyChineseConversion(list, pinyin, data).Counts.empty());
  EXPECT_EQ(list.EntryAt(0).NewName, "zhong wen（一）");
  EXPECT_EQ(list.EntryAt(1).NewName, "Cafézhong wen");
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
  const ChineseDataFolders folders = WritePinyinTables(dir, "rime", {"中\tzhong\t1\n", "中\tzhong1\t1\n", "", ""});
  const std::string& rime = folders.pinyin;
  ChineseData data(folders);
  EXPECT_TRUE(opened.empty());
  const ScriptConverter& first = data.Script(Conv::ToSimplified, Variant::Taiwan);
  EXPECT_EQ(opened, std::vector<std::string>{"/usr/share/opencc/tw2sp.json"});
  EXPECT_EQ(&data.Script(Conv::ToSimplified, Variant::Taiwan), &first);
  EXPECT_NE(&data.Script(Conv::ToTraditional, Variant::Taiwan), &first);
  opened.clear();
  const PinyinDictionary& pinyin = data.Pinyin();
  std::vector<std::string> tables = {"/usr/share/opencc/TSCharacters.ocd2", rime + "build/luna_pinyin.table.txt",
                                     rime + "build/pinyin_simp.table.txt", rime + "terra_pinyin.dict.yaml",
                                     rime + "pinyin_dict.go"};
  std::sort(opened.begin(), opened.end());
  std::sort(tables.begin(), tables.end());
  EXPECT_EQ(opened, tables);
  EXPECT_EQ(&data.Pinyin(), &pinyin);
  EXPECT_EQ(opened.size(), 5u);
}

// Missing, unreadable or damaged data is named by its path, with what is
// wrong with it, and the list stays as it was.
TEST(ChineseDataTest, MissingOrDamagedDataIsNamedAndChangesNothing) {
  TestDir dir;
  const std::string empty = dir.MakeFolder("empty");
  const std::string broken = dir.MakeFolder("broken");
  dir.Touch("broken/s2t.json", "{ not a configuration");
  // A configuration whose character table is cut short, and one whose
  // table is no table at all.
  const std::string cut = dir.MakeFolder("cut"), garbage = dir.MakeFolder("garbage");
  for (const std::string& folder : {cut, garbage}) {
    for (const char* file : {"t2s.json", "TSPhrases.ocd2", "TSCharacters.ocd2"})
      std::filesystem::copy_file(std::string("/usr/share/opencc/") + file, folder + file);
  }
  std::filesystem::resize_file(cut + "TSCharacters.ocd2", 100);
  // A configuration that names a table found nowhere: the table is named.
  const std::string partial = dir.MakeFolder("partial");
  dir.Touch("partial/t2s.json", R"({"name": "t2s", "segmentation": {"type": "mmseg", "dict": {"type": "ocd2",
    "file": "TSGone.ocd2"}}, "conversion_chain": [{"dict": {"type": "ocd2", "file": "TSGone.ocd2"}}]})");
  dir.Touch("garbage/TSPhrases.ocd2", "OPENCC_MARISA_0.2.5 and nothing a trie holds");
  const std::string rime = dir.MakeFolder("rime");
  dir.Touch("rime/build/pinyin_simp.table.txt", "中\tzhong\t1\n");
  dir.Touch("rime/build/luna_pinyin.table.txt", "中\tzhong\t1\n");
  dir.Touch("rime/pinyin_dict.go", "\t0x4E2D: \"zhōng,zhòng\",\n");
  struct Case {
    ChineseDataFolders folders;
    ChineseConversionOptions choice;
    std::string path, reason;  // no reason: missing
  };
  const std::string damaged = "文件已损坏或格式不对";
  const Case cases[] = {
      {{empty, rime}, Choose(Conv::ToSimplified), empty + "t2s.json", ""},
      {{empty, rime}, Choose(Conv::ToTraditional, Variant::HongKong), empty + "s2hk.json", ""},
      {{broken, rime}, Choose(Conv::ToTraditional), broken + "s2t.json", damaged},
      {{cut, rime}, Choose(Conv::ToSimplified), cut + "TSCharacters.ocd2", damaged},
      {{partial, rime}, Choose(Conv::ToSimplified), partial + "TSGone.ocd2", ""},
      {{garbage, rime}, Choose(Conv::ToSimplified), garbage + "TSPhrases.ocd2", damaged},
      {{empty, rime}, Choose(Conv::ToPinyin), empty + "TSCharacters.ocd2", ""},
      {{"/usr/share/opencc/", empty}, Choose(Conv::ToPinyin), empty + "build/pinyin_simp.table.txt", ""},
      {{"/usr/share/opencc/", rime, rime}, Choose(Conv::ToPinyin), rime + "terra_pinyin.dict.yaml", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ChineseData data(c.folders);
    RenameList list;
    list.Append({"頭髮", "", "頭髮", "", "", SharedText("/p/")});
    try {
      ApplyChineseConversion(list, c.choice, data);
      ADD_FAILURE() << "no error";
    } catch (const ChineseDataError& error) {
      EXPECT_EQ(error.Path(), c.path);
      EXPECT_EQ(error.Reason(), c.reason);
      EXPECT_EQ(std::string(error.what()), c.reason.empty()
                                               ? "找不到中文转换数据：" + c.path
                                               : "无法读取中文转换数据：" + c.path + "（" + c.reason + "）");
    }
    EXPECT_EQ(list.EntryAt(0).NewName, "頭髮");
  }
  // Installed but not to be read.
  const ScopedFault unreadable(fs::Call::Open, "t2s.json", EACCES);
  ChineseData data;
  try {
    data.Script(Conv::ToSimplified, Variant::Common);
    ADD_FAILURE() << "no error";
  } catch (const ChineseDataError& error) {
    EXPECT_EQ(error.Path(), "/usr/share/opencc/t2s.json");
    EXPECT_EQ(error.Reason(), fs::Reason(EACCES));
  }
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

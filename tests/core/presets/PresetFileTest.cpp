/*
 * These tests check how 方案 (presets) are written to and read from JSON text, described in words,
 * kept as one file per name in a folder, and offered as a file-manager submenu. ParsePreset must
 * take back exactly what PresetText writes, and must refuse bad text with a PresetError whose
 * message names the reason. PresetStore is tested against a real temporary folder, including
 * injected disk faults during a save. UpdatePresetServiceMenu's submenu file is checked by
 * searching its text for exact lines.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fs/FileSystem.h"
#include "core/presets/PresetStore.h"
#include "core/presets/ServiceMenu.h"
#include "support/FaultInjection.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// One step of every rule, each option away from its default, so that an
// option the file drops or misreads shows.
Preset EveryRule() {
  ChineseConversionOptions pinyin;
  pinyin.conversion = ChineseConversion::ToPinyin;
  pinyin.simplifiedFrom = ChineseVariant::HongKong;
  pinyin.traditionalTo = ChineseVariant::Taiwan;
  pinyin.pinyin = {PinyinTone::Number, "_", true, true, false};
  pinyin.halfWidthPunctuation = true;
  return {"每月相机",
          {NumberingOptions{3, -7, 4, -2, "IMG_", "_旅行"}, PrefixSuffixOptions{"前", "后"}, NewExtOptions{".JPEG"},
           InsertDeleteOptions{true, "", 3, 2, true}, ReplaceOptions{"【(.*)】", "[$1]", false, true},
           LetterCaseOptions{true}, GarbledRepairOptions{SourceEncoding::ShiftJis, false, true}, pinyin,
           DateTimeOptions{TimeSource::Modified, TakenFallback::Keep, "yyyy年MM月", TimePlacement::After, false}}};
}

// Wraps one step's JSON in an otherwise valid format-1 preset, so a case can vary a single step;
// StepText(R"({"rule": "shuffle"})") gives {"format": 1, "name": "x", "steps": [{"rule":
// "shuffle"}]}.
std::string StepText(const char* step) { return std::string(R"({"format": 1, "name": "x", "steps": [)") + step + "]}"; }

}  // namespace

TEST(PresetFile, EveryRuleAndOptionSurvivesTheFile) {
  const Preset preset = EveryRule();
  const std::string text = PresetText(preset);
  const Preset read = ParsePreset(text);
  EXPECT_EQ(read.Name, preset.Name);
  ASSERT_EQ(read.Steps.size(), preset.Steps.size());
  for (std::size_t i = 0; i < read.Steps.size(); ++i) {
    EXPECT_EQ(read.Steps[i].index(), preset.Steps[i].index());
    EXPECT_EQ(DescribeStep(read.Steps[i]), DescribeStep(preset.Steps[i]));
  }
  // The index and description checks could both pass while an option is lost, so the re-written
  // text must match byte for byte.
  EXPECT_EQ(PresetText(read), text);  // every option, not only those described
  // The search needs the exact spacing ": " that PresetText writes.
  EXPECT_NE(text.find("\"format\": 1"), std::string::npos);
  EXPECT_NE(text.find("IMG_"), std::string::npos);  // texts stay readable, not escaped
}

TEST(PresetFile, StepsAreDescribedInWords) {
  ChineseConversionOptions taiwan;
  taiwan.simplifiedFrom = ChineseVariant::Taiwan;
  const struct {
    Step step;
    const char* words;
  } cases[] = {
      {ReplaceOptions{"【高清】", "", true, true}, "字符替换：“【高清】”→“”（正则表达式）"},
      {taiwan, "中文转换：繁体→简体（台湾正体）"},
      {NumberingOptions{2, 1, 3, 1, "", ""}, "数字编号：文件名＋数字，从 1 开始，步长 1"},
      {NumberingOptions{1, 1, 3, 1, "IMG_", ""}, "数字编号：“IMG_”＋数字，从 1 开始，步长 1，3 位"},
  };
  // DescribeStep is compared whole; the two numbering cases show that mode 1 names its text and
  // digit count ("IMG_", "3 位") while mode 2 leaves out the digits.
  for (const auto& c : cases) EXPECT_EQ(DescribeStep(c.step), c.words);
}

// Each bad text is refused with its reason, and nothing of it is used.
TEST(PresetFile, BadFilesAreRefusedWithTheirReason) {
  // A complete file, so that its first half makes a truncated JSON case.
  const std::string good = PresetText(EveryRule());
  const struct {
    const char* label;
    std::string text;
    const char* reason;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "不是有效的 JSON"},
      {"not JSON", "步骤：编号", "不是有效的 JSON"},
      {"empty", "", "不是有效的 JSON"},
      {"another JSON", R"({"steps": 3})", "不是方案文件"},
      {"steps not a list", R"({"format": 1, "steps": {}})", "不是方案文件"},
      {"future version", R"({"format": 2, "name": "x", "steps": []})", "格式版本为 2"},
      {"unknown rule", StepText(R"({"rule": "shuffle"})"), "第 1 步：未知的规则“shuffle”"},
      {"unknown option", StepText(R"({"rule": "letter-case", "upper": true, "colour": 1})"), "未知的选项“colour”"},
      {"missing option", StepText(R"({"rule": "new-extension"})"), "缺少选项“extension”"},
      {"wrong kind", StepText(R"({"rule": "letter-case", "upper": "yes"})"), "应为true 或 false"},
      {"slash in a text", StepText(R"({"rule": "prefix-suffix", "prefix": "a/b", "suffix": ""})"), "前缀含有“/”"},
      {"start out of range",
       StepText(R"({"rule": "numbering", "mode": 1, "start": 3000000000, "digits": 1, "step": 1, "text1": "",
                   "text2": ""})"),
       "超出范围"},
      {"step 0",
       StepText(R"({"rule": "numbering", "mode": 2, "start": 1, "digits": 1, "step": 0, "text1": "", "text2": ""})"),
       "编号增量不能为 0"},
      {"invalid expression",
       StepText(R"({"rule": "replace", "search": "(", "replacement": "", "ignoreCase": true, "regex": true})"),
       "正则表达式有误"},
      {"unknown choice",
       StepText(R"({"rule": "garbled-repair", "encoding": "ebcdic", "invalidBytes": true, "misdecoded": true})"),
       "“ebcdic”无法识别"},
  };
  // A case passes only if PresetError is thrown and its message contains the reason as a
  // substring; any other exception type escapes the catch and fails the test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      ParsePreset(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const PresetError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

TEST(PresetStore, TheFolderFollowsTheEnvironment) {
  // An absolute base gets quenlo-rename/presets/ appended; a null, empty or relative base falls
  // back to the home folder's .config.
  EXPECT_EQ(PresetFolder("/cfg", "/home/li"), "/cfg/quenlo-rename/presets/");
  EXPECT_EQ(PresetFolder(nullptr, "/home/li"), "/home/li/.config/quenlo-rename/presets/");
  EXPECT_EQ(PresetFolder("", "/home/li"), "/home/li/.config/quenlo-rename/presets/");
  EXPECT_EQ(PresetFolder("relative", "/home/li"), "/home/li/.config/quenlo-rename/presets/");
}

TEST(PresetStore, SavesListsLoadsRenamesAndRemoves) {
  TestDir dir;
  const PresetStore store(dir.Path("config/quenlo-rename/presets/"));
  // Names on a folder that does not exist yet gives an empty list rather than an error; Save
  // creates the folder.
  EXPECT_TRUE(store.Names().empty());  // no folder yet
  Preset preset = EveryRule();
  store.Save(preset);
  preset.Name = "下载的视频";
  preset.Steps.resize(2);
  store.Save(preset);
  // Names come sorted, not in save order: 下载的视频, saved second, is listed first.
  EXPECT_EQ(store.Names(), (std::vector<std::string>{"下载的视频", "每月相机"}));
  EXPECT_EQ(store.Load("下载的视频").Steps.size(), 2u);

  store.Rename("下载的视频", "视频");
  EXPECT_EQ(store.Names(), (std::vector<std::string>{"每月相机", "视频"}));
  // Rename changes both the file name (name plus ".json") and the name stored inside the file.
  EXPECT_EQ(ReadPresetFile(store.Folder() + "视频.json").Name, "视频");
  // The failed rename leaves the target whole, as the next line checks by its full step count.
  EXPECT_THROW(store.Rename("视频", "每月相机"), PresetError);  // never over another
  EXPECT_EQ(store.Load("每月相机").Steps.size(), EveryRule().Steps.size());

  store.Remove("视频");
  EXPECT_EQ(store.Names(), (std::vector<std::string>{"每月相机"}));
  // A name becomes a file name, so an empty name or one with "/" is refused.
  for (const char* bad : {"", "a/b"}) EXPECT_THROW(store.Save({bad, {}}), PresetError);
}

// A bad file is refused by its name, with its reason; the others still load.
TEST(PresetStore, ABadFileSpoilsOnlyItself) {
  TestDir dir;
  const PresetStore store(dir.Path());
  store.Save(EveryRule());
  // A truncated file and a future format are refused; notes.txt has no .json ending, so it is
  // neither usable nor refused.
  dir.Touch("坏的.json", "{\"format\": 1, \"steps\": [");
  dir.Touch("新的.json", R"({"format": 9, "steps": []})");
  dir.Touch("notes.txt", "not a preset");
  const PresetStore::Loaded loaded = store.LoadAll();
  ASSERT_EQ(loaded.Usable.size(), 1u);
  EXPECT_EQ(loaded.Usable[0].Name, "每月相机");
  ASSERT_EQ(loaded.Refused.size(), 2u);
  // Refused files are reported by name without ".json", in sorted order.
  EXPECT_EQ(loaded.Refused[0].first, "坏的");
  EXPECT_NE(loaded.Refused[0].second.find("JSON"), std::string::npos);
  EXPECT_EQ(loaded.Refused[1].first, "新的");
  EXPECT_NE(loaded.Refused[1].second.find("版本"), std::string::npos);
}

// A save that fails part-way leaves the file saved before whole, and no
// temporary file behind.
TEST(PresetStore, AFailedSaveKeepsTheFileBefore) {
  TestDir dir;
  const PresetStore store(dir.Path());
  store.Save(EveryRule());
  const std::string before = dir.Read("每月相机.json");
  Preset changed = EveryRule();
  changed.Steps.resize(1);
  // Each pass fails one file-system call under the folder with ENOSPC for the fault's lifetime; a
  // short write, a failed sync and a failed rename must each make Save throw.
  for (const fs::Call call : {fs::Call::ShortWrite, fs::Call::Sync, fs::Call::Rename}) {
    const ScopedFault fault(call, dir.Path(), ENOSPC);
    EXPECT_THROW(store.Save(changed), PresetError);
  }
  EXPECT_EQ(dir.Read("每月相机.json"), before);
  std::vector<std::string> left;
  // Only the earlier file may remain, so no temporary file from any of the three failures is left
  // behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, (std::vector<std::string>{"每月相机.json"}));
}

// The submenu follows the saved 方案 where the rename action is installed,
// starting the program that action starts, and goes with the last 方案.
TEST(PresetServiceMenu, FollowsTheSavedPresets) {
  TestDir dir;
  const std::string menus = dir.Path("kio/servicemenus/");
  const std::string action =
      dir.Touch("system/quenlo-rename.desktop",
                "[Desktop Entry]\nType=Service\n\n[Desktop Action RenameWithQuenlo]\nExec=\"/opt/q "
                "bin/quenlo-rename\" %F\n");
  UpdatePresetServiceMenu(menus, {dir.Path("none.desktop")}, {"每月"});
  // The folder does not exist either, so no file holding the action means not even a folder is
  // made.
  EXPECT_FALSE(dir.Exists("kio"));  // no action installed: nothing written

  // The files are tried in turn; the missing one is passed over, and the program path comes from
  // the found action's Exec line, quotes kept for the space in it.
  UpdatePresetServiceMenu(menus, {dir.Path("none.desktop"), action}, {"每月", "a \"$b\" 100%"});
  const std::string text = dir.Read("kio/servicemenus/quenlo-rename-presets.desktop");
  // One action per preset, numbered Preset0, Preset1 in the order given.
  EXPECT_NE(text.find("X-KDE-Submenu=用方案重命名\nActions=Preset0;Preset1;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Name=每月\nIcon=quenlo-rename\nExec=\"/opt/q bin/quenlo-rename\" --preset \"每月\" %F\n"),
            std::string::npos)
      << text;
  // For the name a "$b" 100%, each quote and dollar sign gets a backslash, each backslash is then
  // doubled, and % becomes %%, giving --preset "a \\"\\$b\\" 100%%" in the file.
  EXPECT_NE(text.find("Exec=\"/opt/q bin/quenlo-rename\" --preset \"a \\\\\"\\\\$b\\\\\" 100%%\" %F\n"),
            std::string::npos)
      << text;
  // The menu file must be left executable by its owner.
  EXPECT_EQ(std::filesystem::status(menus + "quenlo-rename-presets.desktop").permissions() &
                std::filesystem::perms::owner_exec,
            std::filesystem::perms::owner_exec);

  // With no presets left, the menu file is removed rather than written empty.
  UpdatePresetServiceMenu(menus, {action}, {});
  EXPECT_FALSE(dir.Exists("kio/servicemenus/quenlo-rename-presets.desktop"));
}

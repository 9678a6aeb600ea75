#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/rules/GarbledNames.h"
#include "core/run/Undo.h"
#include "support/RunFixture.h"

using namespace quenlo;

namespace {

using Enc = SourceEncoding;

struct RepairCase {
  const char* label;
  Enc encoding;
  std::string name, ext;          // the planned name and extension before the rule
  std::string wantName, wantExt;  // after it; equal to the input when it must stay
  bool invalidBytes = true;       // the dialog's two check boxes
  bool misdecoded = true;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.label; }

// Real names: the bytes that Chinese and Japanese Windows write, the forms
// that tools which decoded them as Windows-1252, Latin-1 or CP437 show, and
// names that must stay as they are.
const RepairCase kCases[] = {
    // Names whose bytes are the source encoding's.
    {"GbkFiles", Enc::Gbk, "\xCE\xC4\xBC\xFE", ".txt", "文件", ".txt"},
    {"GbkPhotos", Enc::Gbk, "\xD5\xD5\xC6\xAC", ".jpg", "照片", ".jpg"},
    {"GbkNewFolderWithoutExtension", Enc::Gbk, "\xD0\xC2\xBD\xA8\xCE\xC4\xBC\xFE\xBC\xD0", "", "新建文件夹", ""},
    {"GbkFullWidthBrackets", Enc::Gbk, "\xB1\xA8\xB8\xE6\xA3\xA8\xD6\xD5\xB0\xE6\xA3\xA9", ".docx", "报告（终版）",
     ".docx"},
    {"GbkExtensionRepairedWithTheName", Enc::Gbk, "\xB1\xA8\xB8\xE6", ".\xD6\xD5\xB0\xE6", "报告", ".终版"},
    {"GbkBesideAscii", Enc::Gbk, "IMG_\xD5\xD5\xC6\xAC_01", ".JPG", "IMG_照片_01", ".JPG"},
    {"Big5Files", Enc::Big5, "\xC0\xC9\xAE\xD7", ".txt", "檔案", ".txt"},
    {"Big5TrailByteIsAscii", Enc::Big5, "\xB3\xF8\xA7i", ".pdf", "報告", ".pdf"},
    {"ShiftJisPhoto", Enc::ShiftJis, "\x8E\xCA\x90^", ".jpg", "写真", ".jpg"},
    {"ShiftJisBackslashTrailByte", Enc::ShiftJis, "\x95\\", ".txt", "表", ".txt"},
    {"ShiftJisKatakana", Enc::ShiftJis,
     "\x83t\x83@\x83"
     "C\x83\x8B",
     "", "ファイル", ""},
    // Names that a tool decoded in a Western code page.
    {"Windows1252FormOfGbk", Enc::Gbk, "ÖÐÎÄÎÄ¼þ", ".txt", "中文文件", ".txt"},
    {"Cp437FormOfGbk", Enc::Gbk, "╓╨╬─", ".txt", "中文", ".txt"},
    {"Cp437FormWithTheMicroSign", Enc::Gbk, "▒¿╕µ", ".doc", "报告", ".doc"},
    {"Windows1252FormWithPunctuation", Enc::Gbk, "ÕÅ†´", ".jpg", "张喆", ".jpg"},
    {"Latin1FormWithControls", Enc::Gbk, "ÕÅ\u0086´", ".jpg", "张喆", ".jpg"},
    {"MisdecodedExtension", Enc::Gbk, "ÎÄ¼þ", ".ÕÕÆ¬", "文件", ".照片"},
    {"Windows1252FormOfBig5", Enc::Big5, "ÀÉ®×", ".txt", "檔案", ".txt"},
    {"Windows1252FormOfShiftJis", Enc::ShiftJis, "•ñ\u008D\u0090\u008F‘", ".doc", "報告書", ".doc"},
    {"Windows1252FormOfKatakana", Enc::ShiftJis, "ƒtƒ@ƒCƒ‹", ".txt", "ファイル", ".txt"},
    // Names that stay.
    {"PlainAscii", Enc::Gbk, "report 2023", ".txt", "report 2023", ".txt"},
    {"ChineseUtf8", Enc::Gbk, "报告（终版）", ".txt", "报告（终版）", ".txt"},
    {"MixedUtf8", Enc::Gbk, "IMG_照片_Café", ".jpg", "IMG_照片_Café", ".jpg"},
    {"Cafe", Enc::Gbk, "Café", ".txt", "Café", ".txt"},
    {"MuellerIsAGbkPairWithAnAsciiByte", Enc::Gbk, "Müller", ".txt", "Müller", ".txt"},
    {"TwoAccentsMakeAGbkPair", Enc::Gbk, "Größe", ".txt", "Größe", ".txt"},
    {"PortugueseEnding", Enc::Gbk, "Configurações", ".doc", "Configurações", ".doc"},
    {"ThreeAccentsInAWord", Enc::Gbk, "déçûmes", ".txt", "déçûmes", ".txt"},
    {"SymbolsBesideLetters", Enc::Gbk, "Rock’n’Roll 20°C", ".mp3", "Rock’n’Roll 20°C", ".mp3"},
    {"CafeAsBig5", Enc::Big5, "Crème brûlée", ".txt", "Crème brûlée", ".txt"},
    {"AccentBecomesHalfWidthKatakana", Enc::ShiftJis, "Ärger", ".txt", "Ärger", ".txt"},
    {"SymbolBecomesHalfWidthKatakana", Enc::ShiftJis, "§3", ".txt", "§3", ".txt"},
    {"Latin1BytesThatAreNoGbk", Enc::Gbk, "caf\xE9", ".txt", "caf\xE9", ".txt"},
    {"GbkCutAtTheEnd", Enc::Gbk, "\xCE\xC4\xBC", "", "\xCE\xC4\xBC", ""},
    {"GbkCutBeforeTheExtension", Enc::Gbk, "\xCE\xC4\xBC", ".txt", "\xCE\xC4\xBC", ".txt"},
    // Garbled names whose kind of repair is not chosen.
    {"InvalidBytesNotChosen", Enc::Gbk, "\xCE\xC4\xBC\xFE", ".txt", "\xCE\xC4\xBC\xFE", ".txt", false, true},
    {"MisdecodedNotChosen", Enc::Gbk, "ÖÐÎÄ", ".txt", "ÖÐÎÄ", ".txt", true, false},
    {"OnlyInvalidBytesChosen", Enc::Gbk, "\xCE\xC4\xBC\xFE", ".txt", "文件", ".txt", true, false},
    {"OnlyMisdecodedChosen", Enc::Gbk, "ÖÐÎÄ", ".txt", "中文", ".txt", false, true},
    // A repair never makes a name worse.
    {"ResultWouldHoldASlash", Enc::Gbk, "\xCE\xC4/\xBC\xFE", ".txt", "\xCE\xC4/\xBC\xFE", ".txt"},
    {"ResultWouldHoldANul", Enc::Gbk, std::string("\xCE\xC4\0\xBC\xFE", 5), ".txt",
     std::string("\xCE\xC4\0\xBC\xFE", 5), ".txt"},
    {"ResultWouldHoldAControl", Enc::Big5, "\xC0\xC9\x80", ".txt", "\xC0\xC9\x80", ".txt"},
    // GBK's pinyin letters "íàíà", whose Windows-1252 form is itself GBK
    // (磬磬): repairing them would change them again on the next application.
    {"ResultWouldBeRepairedAgain", Enc::Gbk, "\xA8\xAA\xA8\xA4\xA8\xAA\xA8\xA4", "", "\xA8\xAA\xA8\xA4\xA8\xAA\xA8\xA4",
     ""},
    // トラン as CP437 shows it: letters that Windows-1252 has too, where
    // they read as other kanji. Two readings, no clear repair.
    {"TwoReadingsDiffer", Enc::ShiftJis, "âgâëâô", ".txt", "âgâëâô", ".txt"},
};

class GarbledRepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(GarbledRepairTest, RepairsOnlyWhatIsClearlyGarbled) {
  const RepairCase& c = GetParam();
  GarbledNameRepair repair(c.encoding, c.invalidBytes, c.misdecoded);
  std::string name = c.name, ext = c.ext;
  const bool changed = repair.Repair(name, ext);
  EXPECT_EQ(name, c.wantName);
  EXPECT_EQ(ext, c.wantExt);
  EXPECT_EQ(changed, c.wantName != c.name || c.wantExt != c.ext);
}

TEST_P(GarbledRepairTest, ApplyingTwiceGivesWhatOnceGives) {
  const RepairCase& c = GetParam();
  GarbledNameRepair repair(c.encoding, c.invalidBytes, c.misdecoded);
  std::string name = c.name, ext = c.ext;
  repair.Repair(name, ext);
  EXPECT_FALSE(repair.Repair(name, ext));
  EXPECT_EQ(name, c.wantName);
  EXPECT_EQ(ext, c.wantExt);
}

INSTANTIATE_TEST_SUITE_P(Samples, GarbledRepairTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The rule over a list: planned names and extensions of every entry, in
// order; the other fields stay.
TEST(GarbledRepairListTest, RewritesThePlannedNamesOfEveryEntryOnly) {
  RenameList list;
  const auto add = [&](const std::string& newName, const std::string& newExt) {
    list.Append({"\xCE\xC4\xBC\xFE", ".old", newName, newExt, "失败", SharedText("/photos/")});
  };
  add("\xCE\xC4\xBC\xFE", ".txt");
  add("ÖÐÎÄ", ".jpg");
  add("Café", ".txt");
  add("╓╨╬─", "");
  list.SetSelected(2, true);
  ApplyGarbledRepair(list, {SourceEncoding::Gbk, true, true});
  const std::vector<std::string> want = {"文件|.txt", "中文|.jpg", "Café|.txt", "中文|"};
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const RenameEntry& e = list.EntryAt(i);
    EXPECT_EQ(e.NewName + "|" + e.NewExt, want[i]) << i;
    EXPECT_EQ(e.OldName, "\xCE\xC4\xBC\xFE");
    EXPECT_EQ(e.OldExt, ".old");
    EXPECT_EQ(e.Status, "失败");
    EXPECT_EQ(e.Location.str(), "/photos/");
  }
  EXPECT_TRUE(list.IsSelected(2));
}

TEST(GarbledRepairListTest, NothingChosenChangesNothing) {
  RenameList list;
  list.Append({"a", "", "\xCE\xC4\xBC\xFE", ".txt", "", SharedText("/p/")});
  list.Append({"b", "", "ÖÐÎÄ", ".txt", "", SharedText("/p/")});
  ApplyGarbledRepair(list, {SourceEncoding::Gbk, false, false});
  EXPECT_EQ(list.EntryAt(0).NewName, "\xCE\xC4\xBC\xFE");
  EXPECT_EQ(list.EntryAt(1).NewName, "ÖÐÎÄ");
  RenameList empty;
  ApplyGarbledRepair(empty, {SourceEncoding::ShiftJis, true, true});
  EXPECT_EQ(empty.Count(), 0u);
}

// A file named in GBK is listed by its bytes, repaired, renamed and undone:
// it has its exact old bytes again.
TEST(GarbledRepairRunTest, AGbkNamedFileIsRepairedRenamedAndUndone) {
  RunFixture f;
  const std::string gbkName = "\xB1\xA8\xB8\xE6\xA3\xA8\xD6\xD5\xB0\xE6\xA3\xA9.txt";  // 报告（终版）.txt
  RenameList list;
  list.AddFiles({f.dir.Touch("files/" + gbkName, "content")});
  ApplyGarbledRepair(list, {SourceEncoding::Gbk, true, true});
  ASSERT_EQ(list.EntryAt(0).NewName + list.EntryAt(0).NewExt, "报告（终版）.txt");

  const RunFixture::RoundTrip trip = f.RunAndUndo(list);
  EXPECT_EQ(trip.left, 0u);
  EXPECT_EQ(trip.afterRun, (RunFixture::Tree{{"报告（终版）.txt", "content"}}));
  EXPECT_EQ(trip.logged, std::vector<std::string>{gbkName});
  EXPECT_TRUE(trip.undone);
  EXPECT_EQ(trip.afterUndo, (RunFixture::Tree{{gbkName, "content"}}));
}

}  // namespace

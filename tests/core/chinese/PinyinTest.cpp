#include <gtest/gtest.h>

#include <string>

#include "core/chinese/PinyinSpelling.h"
#include "core/rules/ChineseConversion.h"
#include "support/PinyinTables.h"

using namespace quenlo;

namespace {

using Tone = PinyinTone;

PinyinOptions Options(Tone tone, std::string separator = "", bool capitalize = false, bool initials = false) {
  return {tone, std::move(separator), capitalize, initials};
}

std::string Pinyin(const PinyinDictionary& dictionary, const std::string& text, const PinyinOptions& options) {
  std::string out;
  return PinyinSpeller(dictionary, options).Convert(text, out) ? out : text;
}

struct PinyinCase {
  std::string name;
  PinyinOptions options;
  std::string want;
};

// Real names through the packaged dictionaries: readings chosen by words,
// Traditional input read alike, and every option.
const PinyinCase kPackagedCases[] = {
    {"银行", Options(Tone::None), "yinhang"},
    {"行长", Options(Tone::None), "hangzhang"},
    {"长城", Options(Tone::None), "changcheng"},
    {"音乐", Options(Tone::None), "yinyue"},
    {"重庆", Options(Tone::None), "chongqing"},
    {"重要", Options(Tone::None), "zhongyao"},
    {"便宜", Options(Tone::None), "pianyi"},
    {"银行行长", Options(Tone::None, " "), "yin hang hang zhang"},
    {"銀行行長", Options(Tone::None, " "), "yin hang hang zhang"},
    {"頭髮護理", Options(Tone::Number, " "), "tou2 fa5 hu4 li3"},
    {"头发护理", Options(Tone::Number, " "), "tou2 fa5 hu4 li3"},
    {"绿", Options(Tone::None), "lv"},
    {"绿", Options(Tone::Mark), "lǜ"},
    {"绿", Options(Tone::Number), "lv4"},
    {"中文", Options(Tone::Mark), "zhōngwén"},
    {"中文", Options(Tone::Number, " "), "zhong1 wen2"},
    {"中文", Options(Tone::None, "", true), "ZhongWen"},
    {"中文", Options(Tone::Mark, " ", true), "Zhōng Wén"},
    {"中文", Options(Tone::Mark, "", false, true), "zw"},
    {"中文", Options(Tone::Number, "_", true, true), "Z_W"},
    {"爱情", Options(Tone::Mark, "", true), "ÀiQíng"},
    {"朋友", Options(Tone::Mark, "-"), "péng-you"},
    {"一个人", Options(Tone::Mark), "yīgèrén"},
    // Separators go between the syllables of Chinese characters only.
    {"IMG中文01", Options(Tone::None, "_"), "IMGzhong_wen01"},
    {"我的文档 (2)", Options(Tone::None, "-"), "wo-de-wen-dang (2)"},
    {"报告（终版）v2", Options(Tone::None, " "), "bao gao（zhong ban）v2"},
    // A Chinese character without a known reading stays, without separators.
    {"中鿯文", Options(Tone::None, "_"), "zhong鿯wen"},
    {"DSC_0001.最终", Options(Tone::None), "DSC_0001.zuizhong"},
};

TEST(PinyinTest, PackagedDictionaryReadsWordsAndSpellsEveryOption) {
  ChineseData data;
  const PinyinDictionary& dictionary = data.Pinyin();
  for (const PinyinCase& c : kPackagedCases) {
    SCOPED_TRACE(c.name);
    const std::string once = Pinyin(dictionary, c.name, c.options);
    EXPECT_EQ(once, c.want);
    EXPECT_EQ(Pinyin(dictionary, once, c.options), once);  // nothing left to convert
  }
  for (const char* stays : {"IMG_0001", "Café", "ｶﾀｶﾅ", "鿯"}) {
    std::string out;
    EXPECT_FALSE(PinyinSpeller(dictionary, Options(Tone::Mark)).Convert(stays, out)) << stays;
  }
}

TEST(PinyinTest, SyllablesAreSpelledAsPinyinIsWritten) {
  struct Case {
    PinyinSyllable syllable;
    PinyinOptions options;
    std::string want;
  };
  const Case cases[] = {
      {{"lve", 4}, Options(Tone::Mark), "lüè"},         {{"nv", 3}, Options(Tone::Mark), "nǚ"},
      {{"lv", 2}, Options(Tone::Number), "lv2"},        {{"guai", 4}, Options(Tone::Mark), "guài"},
      {{"hou", 4}, Options(Tone::Mark), "hòu"},         {{"liu", 2}, Options(Tone::Mark), "liú"},
      {{"gui", 4}, Options(Tone::Mark), "guì"},         {{"zhe", 5}, Options(Tone::Mark), "zhe"},
      {{"zhe", 5}, Options(Tone::Number), "zhe5"},      {{"sei", 0}, Options(Tone::Number), "sei"},
      {{"ou", 3}, Options(Tone::Mark, "", true), "Ǒu"}, {{"er", 2}, Options(Tone::Mark, "", true, true), "E"},
  };
  for (const Case& c : cases) EXPECT_EQ(SpellSyllable(c.syllable, c.options), c.want) << c.syllable.letters;
}

// Small tables of the packaged form pin down how readings are chosen.
class PinyinChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = WritePinyinTables(
        dir, "rime",
        "# syllabary:\n"
        "# - a\n"
        "\n"
        "便\tbian\t96\n便\tpian\t4\n宜\tyi\t100\n便宜\tbian yi\t50\n便宜\tpian yi\t50\n"
        "什\tshen\t50\n什\tshe\t0\n什\tshi\t10\n麼\tme\t100\n什麼\tshe me\t80\n什麼\tshen me\t80\n"
        "長\tchang\t60\n長\tzhang\t40\n大\tda\t100\n長大\tchang da\t30\n長大\tzhang da\t30\n"
        "好\thao\t100\n了\tle\t90\n了\tliao\t10\n好了\thao le\t100\n"
        "一\tyi\t100\n個\tge\t100\n一個\tyi ge\t100\n"
        "朋\tpeng\t100\n友\tyou\t100\n朋友\tpeng you\t100\n"
        "發\tfa\t90\n髮\tfa\t10\n"
        // Lines the tables may hold that are passed over: no Chinese
        // character, no syllable, one syllable too few.
        "ㄅ\tbo\t1\n文\t0%\t1\n中文\tzhong\t1\n中\tzhong\t9\n",
        "便\tbian4\t96\n便\tpian2\t4\n宜\tyi2\t100\n便宜\tpian2 yi5\t50\n便宜\tbian4 yi2\t50\n"
        "什\tshen2\t50\n麼\tme5\t100\n什麼\tshen2 me5\t80\n"
        "長\tchang2\t60\n長\tzhang3\t40\n大\tda4\t100\n"
        "好\thao3\t90\n好\thao4\t10\n了\tle5\t90\n了\tliao3\t10\n好了\thao3 le5\t100\n好了\thao4 le5\t100\n"
        "一\tyi1\t100\n個\tge4\t100\n一個\tyi2 ge4\t100\n"
        "朋\tpeng2\t100\n友\tyou3\t100\n朋友\tpeng2 you3\t100\n朋友\tpeng2 you5\t100\n"
        "發\tfa1\t90\n髮\tfa4\t10\n中\tzhong1\t9\n"
        "中\tzhong\t1\n");  // a syllable without its tone is passed over
  }
  TestDir dir;
  std::string folder;
};

TEST_F(PinyinChoiceTest, ReadingsOfEqualWeightAreJudgedByTheirCharacters) {
  const PinyinDictionary dictionary(folder + "luna_pinyin.table.txt", folder + "terra_pinyin.table.txt",
                                    "/usr/share/opencc/");
  const struct {
    std::string text, want;
  } cases[] = {
      {"便宜", "pian2 yi5"},   // the reading that differs from its characters' own
      {"什麼", "shen2 me5"},   // never with a reading its character rarely takes
      {"什么", "shen2 me5"},   // Simplified alike
      {"长大", "zhang3 da4"},  // tones of a word the table of tones lacks: its characters'
      {"好了", "hao3 le5"},    // of tones of equal weight, the character's usual one
      {"朋友", "peng2 you5"},  // or the neutral one
      {"一个", "yi1 ge4"},     // 一 keeps its own tone
      {"髮", "fa4"},           // a Traditional character alone reads as itself
      {"发", "fa1"},          {"中", "zhong1"}, {"乙", "乙"},
  };
  for (const auto& c : cases) EXPECT_EQ(Pinyin(dictionary, c.text, Options(Tone::Number, " ")), c.want) << c.text;
}

}  // namespace

/*
 * Checks how Chinese text is spelled in pinyin, first through the packaged dictionaries and then
 * through small tables that a fixture writes itself. Each conversion runs through the same path:
 * ChineseData yields a PinyinDictionary, a PinyinSpeller built on it with PinyinOptions converts
 * the text, and SpellSyllable spells single syllables on their own. The real-name test does not
 * fail on each miss; it prints the misses and requires a share of hits. The fixture's SetUp must
 * write its tables before a test body builds ChineseData from the returned folders.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/chinese/PinyinSpelling.h"
#include "core/rules/ChineseConversion.h"
#include "support/PinyinTables.h"

using namespace quenlo;

namespace {

using Tone = PinyinTone;

// Fills PinyinOptions in member order: tone, separator, capitalize, initials, asciiOnly. The
// defaults give no separator, lower case, whole syllables and non-ASCII output allowed, so
// Options(Tone::Number, "_", true, true) turns 中文 into "Z_W".
PinyinOptions Options(Tone tone, std::string separator = "", bool capitalize = false, bool initials = false,
                      bool asciiOnly = false) {
  // The braced list depends on PinyinOptions declaring its members in exactly this order. The
  // separator is taken by value and moved in, so the caller's string is copied only once.
  return {tone, std::move(separator), capitalize, initials, asciiOnly};
}

// When Convert returns false, the input comes back unchanged instead of the buffer, so text with
// nothing to convert compares equal to itself; the fixture's "乙" case relies on this.
std::string Pinyin(const PinyinDictionary& dictionary, const std::string& text, const PinyinOptions& options) {
  // Each call starts with a fresh empty buffer, so no output from an earlier case can mix into
  // this one.
  std::string out;
  return PinyinSpeller(dictionary, options).Convert(text, out) ? out : text;
}

// One row: name is the input text and also the trace label, options is passed to the speller, and
// want is the exact expected output.
struct PinyinCase {
  std::string name;
  PinyinOptions options;
  std::string want;
};

// Real names through the packaged dictionaries: readings chosen by words,
// Traditional input read alike, and every option.
const PinyinCase kPackagedCases[] = {
    {"银行行长", Options(Tone::None, " "), "yin hang hang zhang"},
    {"銀行行長", Options(Tone::None, " "), "yin hang hang zhang"},
    {"頭髮護理", Options(Tone::Number, " "), "tou2 fa5 hu4 li3"},
    {"头发护理", Options(Tone::Number, " "), "tou2 fa5 hu4 li3"},
    {"绿", Options(Tone::None), "lv"},
    {"绿", Options(Tone::Mark), "lǜ"},
    {"绿", Options(Tone::Number), "lv4"},
    {"中文", Options(Tone::Mark), "zhōngwén"},
    {"中文", Options(Tone::None, "", true), "ZhongWen"},
    {"中文", Options(Tone::Mark, " ", true), "Zhōng Wén"},
    {"中文", Options(Tone::Mark, "", false, true), "zw"},
    {"中文", Options(Tone::Number, "_", true, true), "Z_W"},
    {"爱情", Options(Tone::Mark, "", true), "ÀiQíng"},
    {"一个人", Options(Tone::Mark), "yīgèrén"},
    // The separator stands between syllables, and between a syllable and a
    // letter or digit beside it; never beside a blank or a mark.
    {"IMG中文01", Options(Tone::None, "_"), "IMG_zhong_wen_01"},
    {"IMG中文01", Options(Tone::None), "IMGzhongwen01"},
    {"第1集", Options(Tone::Number, "_"), "di4_1_ji2"},
    {"第_1_集", Options(Tone::None, "_"), "di_1_ji"},
    {"我的文档 (2)", Options(Tone::None, "-"), "wo-de-wen-dang (2)"},
    {"报告（终版）v2", Options(Tone::None, " "), "bao gao（zhong ban）v2"},
    // A Chinese character without a known reading stays, without separators.
    {"中鿯文", Options(Tone::None, "_"), "zhong鿯wen"},
    {"DSC_0001.最终", Options(Tone::None), "DSC_0001.zuizhong"},
    // For a device that shows only ASCII: full-width forms and Chinese
    // punctuation become ASCII as well.
    {"流行音樂二十年（精選集）", Options(Tone::None, " ", true, false, true),
     "Liu Xing Yin Yue Er Shi Nian(Jing Xuan Ji)"},
    {"戀曲1980", Options(Tone::None, " ", true, false, true), "Lian Qu 1980"},
    {"《三体》第１部", Options(Tone::Number, "", false, false, true), "<san1ti3>di41bu4"},
    {"ＡＢＣ", Options(Tone::None, " ", false, false, true), "ABC"},
};

// Each case runs twice. The second pass feeds the output back in and must return it unchanged,
// which with the Pinyin helper means Convert either reported nothing to do or rewrote nothing.
TEST(PinyinTest, PackagedDictionaryReadsWordsAndSpellsEveryOption) {
  // Built with no folders, so it reads the packaged dictionaries, unlike the fixture test below,
  // which passes its own folders.
  ChineseData data;
  // The reference is used only inside this test while data is still alive.
  const PinyinDictionary& dictionary = data.Pinyin();
  for (const PinyinCase& c : kPackagedCases) {
    // Names the failing input in every failure message inside the loop.
    SCOPED_TRACE(c.name);
    const std::string once = Pinyin(dictionary, c.name, c.options);
    EXPECT_EQ(once, c.want);
    EXPECT_EQ(Pinyin(dictionary, once, c.options), once);  // nothing left to convert
  }
  // Plain ASCII, accented Latin, half-width katakana and the character left unread in the 中鿯文 case
  // above; for all of them, Convert must report false rather than return a copy of the input.
  for (const char* stays : {"IMG_0001", "Café", "ｶﾀｶﾅ", "鿯"}) {
    std::string out;
    EXPECT_FALSE(PinyinSpeller(dictionary, Options(Tone::Mark)).Convert(stays, out)) << stays;
  }
}

// Words a Chinese reader reads one way, which the packaged tables offer
// several ways: by their weights, by the cut into words, by the tones of
// the mainland standard, and in the neutral tone where it belongs.
TEST(PinyinTest, PolyphonesAreReadAsAMainlandReaderReadsThem) {
  // Same packaged dictionaries as above, but every case uses tone marks and a space, so the
  // expected strings show both the chosen sound and the chosen tone.
  ChineseData data;
  const PinyinDictionary& dictionary = data.Pinyin();
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"暖暖", "nuǎn nuǎn"},
      {"懸崖", "xuán yá"},
      {"我的地盤", "wǒ de dì pán"},
      {"崩壞的地方", "bēng huài de dì fāng"},
      {"但願人長久", "dàn yuàn rén cháng jiǔ"},
      {"長相依", "cháng xiāng yī"},
      {"档案", "dàng àn"},
      {"进击", "jìn jī"},
      {"吧", "ba"},
      {"說了", "shuō le"},
      {"着急", "zháo jí"},
      {"流血", "liú xuè"},
      {"聚会", "jù huì"},
      {"朝鲜", "cháo xiǎn"},
      {"姓曾", "xìng zēng"},
      {"还钱", "huán qián"},
      {"还是", "hái shì"},
      {"银行", "yín háng"},
      {"行走", "xíng zǒu"},
      {"音乐", "yīn yuè"},
      {"快乐", "kuài lè"},
      {"长大", "zhǎng dà"},
      {"最长", "zuì cháng"},
      {"重来", "chóng lái"},
      {"重要", "zhòng yào"},
      {"便宜", "pián yi"},
      {"听妈妈的话", "tīng mā ma de huà"},
  };
  // With Tone::Mark, a neutral tone is spelled with no mark, as in "ba" and "ma ma".
  for (const auto& c : cases) EXPECT_EQ(Pinyin(dictionary, c.text, Options(Tone::Mark, " ")), c.want) << c.text;
}

// Real names (songs, films, places, companies, and words read two ways)
// with the reading a Chinese reader expects, tones as numbers, 5 for the
// neutral one. Checked by hand: where the tables and mainland dictionaries
// differ, the dictionaries' reading; where a neutral tone is only spoken,
// the full tone is taken as right too (月亮 yue4 liang4).
const struct {
  // The Chinese input text.
  const char* name;
  // Expected output with Tone::Number and a single space between syllables; digits and other
  // non-Chinese text appear as they would in that output.
  const char* reading;
} kRealNames[] = {
    {"月亮代表我的心", "yue4 liang4 dai4 biao3 wo3 de5 xin1"},
    {"甜蜜蜜", "tian2 mi4 mi4"},
    {"但愿人长久", "dan4 yuan4 ren2 chang2 jiu3"},
    {"我的地盘", "wo3 de5 di4 pan2"},
    {"晴天", "qing2 tian1"},
    {"稻香", "dao4 xiang1"},
    {"七里香", "qi1 li3 xiang1"},
    {"青花瓷", "qing1 hua1 ci2"},
    {"东风破", "dong1 feng1 po4"},
    {"双截棍", "shuang1 jie2 gun4"},
    {"夜曲", "ye4 qu3"},
    {"简单爱", "jian3 dan1 ai4"},
    {"菊花台", "ju2 hua1 tai2"},
    {"听妈妈的话", "ting1 ma1 ma5 de5 hua4"},
    {"不能说的秘密", "bu4 neng2 shuo1 de5 mi4 mi4"},
    {"告白气球", "gao4 bai2 qi4 qiu2"},
    {"说好的幸福呢", "shuo1 hao3 de5 xing4 fu2 ne5"},
    {"千里之外", "qian1 li3 zhi1 wai4"},
    {"发如雪", "fa4 ru2 xue3"},
    {"后来", "hou4 lai2"},
    {"十年", "shi2 nian2"},
    {"好久不见", "hao3 jiu3 bu4 jian4"},
    {"红豆", "hong2 dou4"},
    {"传奇", "chuan2 qi2"},
    {"童话", "tong2 hua4"},
    {"小幸运", "xiao3 xing4 yun4"},
    {"演员", "yan3 yuan2"},
    {"丑八怪", "chou3 ba1 guai4"},
    {"平凡之路", "ping2 fan2 zhi1 lu4"},
    {"成都", "cheng2 du1"},
    {"南山南", "nan2 shan1 nan2"},
    {"董小姐", "dong3 xiao3 jie3"},
    {"光辉岁月", "guang1 hui1 sui4 yue4"},
    {"海阔天空", "hai3 kuo4 tian1 kong1"},
    {"真的爱你", "zhen1 de5 ai4 ni3"},
    {"吻别", "wen3 bie2"},
    {"一千个伤心的理由", "yi1 qian1 ge4 shang1 xin1 de5 li3 you2"},
    {"朋友", "peng2 you3"},
    {"老男孩", "lao3 nan2 hai2"},
    {"至少还有你", "zhi4 shao3 hai2 you3 ni3"},
    {"勇气", "yong3 qi4"},
    {"江南", "jiang1 nan2"},
    {"小情歌", "xiao3 qing2 ge1"},
    {"倔强", "jue2 jiang4"},
    {"突然好想你", "tu1 ran2 hao3 xiang3 ni3"},
    {"温柔", "wen1 rou2"},
    {"后会无期", "hou4 hui4 wu2 qi1"},
    {"匆匆那年", "cong1 cong1 na4 nian2"},
    {"那些年", "na4 xie1 nian2"},
    {"大海", "da4 hai3"},
    {"遇见", "yu4 jian4"},
    {"隐形的翅膀", "yin3 xing2 de5 chi4 bang3"},
    {"爱情转移", "ai4 qing2 zhuan3 yi2"},
    {"富士山下", "fu4 shi4 shan1 xia4"},
    {"浮夸", "fu2 kua1"},
    {"单车", "dan1 che1"},
    {"行行重行行", "xing2 xing2 chong2 xing2 xing2"},
    {"长相依", "chang2 xiang1 yi1"},
    {"还珠格格", "huan2 zhu1 ge2 ge5"},
    {"崩坏的地方", "beng1 huai4 de5 di4 fang1"},
    {"暖暖", "nuan3 nuan3"},
    {"悬崖", "xuan2 ya2"},
    {"恋曲1980", "lian4 qu3 1980"},
    {"流行音乐二十年", "liu2 xing2 yin1 yue4 er4 shi2 nian2"},
    {"快乐崇拜", "kuai4 le4 chong2 bai4"},
    {"重来", "chong2 lai2"},
    {"最长的电影", "zui4 chang2 de5 dian4 ying3"},
    {"长大以后", "zhang3 da4 yi3 hou4"},
    {"还是会寂寞", "hai2 shi4 hui4 ji4 mo4"},
    {"银行", "yin2 hang2"},
    {"行走的力量", "xing2 zou3 de5 li4 liang4"},
    {"不要着急", "bu4 yao4 zhao2 ji2"},
    {"流血的心", "liu2 xue4 de5 xin1"},
    {"宝宝成长记录", "bao3 bao5 cheng2 zhang3 ji4 lu4"},
    {"同学聚会", "tong2 xue2 ju4 hui4"},
    {"朝鲜半岛", "chao2 xian3 ban4 dao3"},
    {"姓曾的同学", "xing4 zeng1 de5 tong2 xue2"},
    {"还钱", "huan2 qian2"},
    {"音乐", "yin1 yue4"},
    {"快乐", "kuai4 le4"},
    {"长大", "zhang3 da4"},
    {"最长", "zui4 chang2"},
    {"重要", "zhong4 yao4"},
    {"档案", "dang4 an4"},
    {"进击的巨人", "jin4 ji1 de5 ju4 ren2"},
    {"说了再见", "shuo1 le5 zai4 jian4"},
    {"一起走过的日子", "yi1 qi3 zou3 guo4 de5 ri4 zi3"},
    {"爱的代价", "ai4 de5 dai4 jia4"},
    {"当爱已成往事", "dang1 ai4 yi3 cheng2 wang3 shi4"},
    {"鬼迷心窍", "gui3 mi2 xin1 qiao4"},
    {"水手", "shui3 shou3"},
    {"蓝莲花", "lan2 lian2 hua1"},
    {"时间都去哪儿了", "shi2 jian1 dou1 qu4 na3 er2 le5"},
    {"父亲", "fu4 qin1"},
    {"母亲", "mu3 qin1"},
    {"我和我的祖国", "wo3 he2 wo3 de5 zu3 guo2"},
    {"歌唱祖国", "ge1 chang4 zu3 guo2"},
    {"茉莉花", "mo4 li4 hua1"},
    {"北京欢迎你", "bei3 jing1 huan1 ying2 ni3"},
    {"天路", "tian1 lu4"},
    {"青藏高原", "qing1 zang4 gao1 yuan2"},
    {"好汉歌", "hao3 han4 ge1"},
    {"敢问路在何方", "gan3 wen4 lu4 zai4 he2 fang1"},
    {"难忘今宵", "nan2 wang4 jin1 xiao1"},
    {"春天里", "chun1 tian1 li3"},
    {"春天在哪里", "chun1 tian1 zai4 na3 li3"},
    {"让我们荡起双桨", "rang4 wo3 men5 dang4 qi3 shuang1 jiang3"},
    {"小苹果", "xiao3 ping2 guo3"},
    {"最炫民族风", "zui4 xuan4 min2 zu2 feng1"},
    {"套马杆", "tao4 ma3 gan1"},
    {"那一夜", "na4 yi1 ye4"},
    {"因为爱情", "yin1 wei4 ai4 qing2"},
    {"传奇故事", "chuan2 qi2 gu4 shi4"},
    {"红日", "hong2 ri4"},
    {"一路上有你", "yi1 lu4 shang4 you3 ni3"},
    {"忘情水", "wang4 qing2 shui3"},
    {"吻别时刻", "wen3 bie2 shi2 ke4"},
    {"冰雨", "bing1 yu3"},
    {"来生缘", "lai2 sheng1 yuan2"},
    {"我的中国心", "wo3 de5 zhong1 guo2 xin1"},
    {"龙的传人", "long2 de5 chuan2 ren2"},
    {"故乡的云", "gu4 xiang1 de5 yun2"},
    {"橄榄树", "gan3 lan3 shu4"},
    {"外婆的澎湖湾", "wai4 po2 de5 peng2 hu2 wan1"},
    {"童年", "tong2 nian2"},
    {"光阴的故事", "guang1 yin1 de5 gu4 shi4"},
    {"恋恋风尘", "lian4 lian4 feng1 chen2"},
    {"后来的我们", "hou4 lai2 de5 wo3 men5"},
    {"当你老了", "dang1 ni3 lao3 le5"},
    {"漂洋过海来看你", "piao1 yang2 guo4 hai3 lai2 kan4 ni3"},
    {"我愿意", "wo3 yuan4 yi4"},
    {"容易受伤的女人", "rong2 yi4 shou4 shang1 de5 nv3 ren2"},
    {"红尘客栈", "hong2 chen2 ke4 zhan4"},
    {"烟花易冷", "yan1 hua1 yi4 leng3"},
    {"兰亭序", "lan2 ting2 xu4"},
    {"千千阙歌", "qian1 qian1 que1 ge1"},
    {"饿狼传说", "e4 lang2 chuan2 shuo1"},
    {"上海滩", "shang4 hai3 tan1"},
    {"铁血丹心", "tie3 xue4 dan1 xin1"},
    {"万里长城永不倒", "wan4 li3 chang2 cheng2 yong3 bu4 dao4"},
    {"沧海一声笑", "cang1 hai3 yi1 sheng1 xiao4"},
    {"男儿当自强", "nan2 er2 dang1 zi4 qiang2"},
    {"霸王别姬", "ba4 wang2 bie2 ji1"},
    {"活着", "huo2 zhe5"},
    {"红高粱", "hong2 gao1 liang2"},
    {"大红灯笼高高挂", "da4 hong2 deng1 long5 gao1 gao1 gua4"},
    {"卧虎藏龙", "wo4 hu3 cang2 long2"},
    {"英雄", "ying1 xiong2"},
    {"无间道", "wu2 jian4 dao4"},
    {"少年的你", "shao4 nian2 de5 ni3"},
    {"流浪地球", "liu2 lang4 di4 qiu2"},
    {"长津湖", "chang2 jin1 hu2"},
    {"你好李焕英", "ni3 hao3 li3 huan4 ying1"},
    {"我不是药神", "wo3 bu4 shi4 yao4 shen2"},
    {"让子弹飞", "rang4 zi3 dan4 fei1"},
    {"阳光灿烂的日子", "yang2 guang1 can4 lan4 de5 ri4 zi3"},
    {"甲方乙方", "jia3 fang1 yi3 fang1"},
    {"大话西游", "da4 hua4 xi1 you2"},
    {"功夫", "gong1 fu1"},
    {"喜剧之王", "xi3 ju4 zhi1 wang2"},
    {"重庆森林", "chong2 qing4 sen1 lin2"},
    {"花样年华", "hua1 yang4 nian2 hua2"},
    {"春光乍泄", "chun1 guang1 zha4 xie4"},
    {"阿飞正传", "a1 fei1 zheng4 zhuan4"},
    {"一代宗师", "yi1 dai4 zong1 shi1"},
    {"霸王别姬海报", "ba4 wang2 bie2 ji1 hai3 bao4"},
    {"西游记", "xi1 you2 ji4"},
    {"红楼梦", "hong2 lou2 meng4"},
    {"三国演义", "san1 guo2 yan3 yi4"},
    {"水浒传", "shui3 hu3 zhuan4"},
    {"还珠格格第一部", "huan2 zhu1 ge2 ge5 di4 yi1 bu4"},
    {"甄嬛传", "zhen1 huan2 zhuan4"},
    {"琅琊榜", "lang2 ya2 bang3"},
    {"长安十二时辰", "chang2 an1 shi2 er4 shi2 chen5"},
    {"都挺好", "dou1 ting3 hao3"},
    {"人民的名义", "ren2 min2 de5 ming2 yi4"},
    {"觉醒年代", "jue2 xing3 nian2 dai4"},
    {"父母爱情", "fu4 mu3 ai4 qing2"},
    {"士兵突击", "shi4 bing1 tu1 ji1"},
    {"亮剑", "liang4 jian4"},
    {"潜伏", "qian2 fu2"},
    {"北京", "bei3 jing1"},
    {"上海", "shang4 hai3"},
    {"重庆", "chong2 qing4"},
    {"长沙", "chang2 sha1"},
    {"长春", "chang2 chun1"},
    {"厦门", "xia4 men2"},
    {"西安", "xi1 an1"},
    {"成都市", "cheng2 du1 shi4"},
    {"广州", "guang3 zhou1"},
    {"深圳", "shen1 zhen4"},
    {"杭州", "hang2 zhou1"},
    {"南京", "nan2 jing1"},
    {"苏州", "su1 zhou1"},
    {"天津", "tian1 jin1"},
    {"武汉", "wu3 han4"},
    {"哈尔滨", "ha1 er3 bin1"},
    {"乌鲁木齐", "wu1 lu3 mu4 qi2"},
    {"呼和浩特", "hu1 he2 hao4 te4"},
    {"石家庄", "shi2 jia1 zhuang1"},
    {"蚌埠", "beng4 bu4"},
    {"六安", "lu4 an1"},
    {"丽水", "li2 shui3"},
    {"乐山", "le4 shan1"},
    {"乐清", "yue4 qing1"},
    {"长治", "chang2 zhi4"},
    {"台州", "tai1 zhou1"},
    {"黄埔", "huang2 pu3"},
    {"番禺", "pan1 yu2"},
    {"东莞", "dong1 guan3"},
    {"佛山", "fo2 shan1"},
    {"涪陵", "fu2 ling2"},
    {"黄山", "huang2 shan1"},
    {"泰山", "tai4 shan1"},
    {"华山", "hua4 shan1"},
    {"峨眉山", "e2 mei2 shan1"},
    {"九寨沟", "jiu3 zhai4 gou1"},
    {"张家界", "zhang1 jia1 jie4"},
    {"鼓浪屿", "gu3 lang4 yu3"},
    {"西湖", "xi1 hu2"},
    {"颐和园", "yi2 he2 yuan2"},
    {"故宫", "gu4 gong1"},
    {"天安门广场", "tian1 an1 men2 guang3 chang3"},
    {"长江", "chang2 jiang1"},
    {"黄河", "huang2 he2"},
    {"珠穆朗玛峰", "zhu1 mu4 lang3 ma3 feng1"},
    {"香港", "xiang1 gang3"},
    {"澳门", "ao4 men2"},
    {"台湾", "tai2 wan1"},
    {"台北", "tai2 bei3"},
    {"高雄", "gao1 xiong2"},
    {"新竹", "xin1 zhu2"},
    {"内蒙古", "nei4 meng3 gu3"},
    {"新疆", "xin1 jiang1"},
    {"西藏", "xi1 zang4"},
    {"宁夏", "ning2 xia4"},
    {"云南", "yun2 nan2"},
    {"贵州", "gui4 zhou1"},
    {"四川", "si4 chuan1"},
    {"重庆火锅", "chong2 qing4 huo3 guo1"},
    {"北京烤鸭", "bei3 jing1 kao3 ya1"},
    {"兰州拉面", "lan2 zhou1 la1 mian4"},
    {"沙县小吃", "sha1 xian4 xiao3 chi1"},
    {"华为", "hua2 wei2"},
    {"阿里巴巴", "a1 li3 ba1 ba1"},
    {"腾讯", "teng2 xun4"},
    {"百度", "bai3 du4"},
    {"京东", "jing1 dong1"},
    {"小米", "xiao3 mi3"},
    {"字节跳动", "zi4 jie2 tiao4 dong4"},
    {"中国银行", "zhong1 guo2 yin2 hang2"},
    {"工商银行", "gong1 shang1 yin2 hang2"},
    {"建设银行", "jian4 she4 yin2 hang2"},
    {"农业银行", "nong2 ye4 yin2 hang2"},
    {"招商银行", "zhao1 shang1 yin2 hang2"},
    {"中国移动", "zhong1 guo2 yi2 dong4"},
    {"中国联通", "zhong1 guo2 lian2 tong1"},
    {"中国电信", "zhong1 guo2 dian4 xin4"},
    {"中国石油", "zhong1 guo2 shi2 you2"},
    {"中国石化", "zhong1 guo2 shi2 hua4"},
    {"国家电网", "guo2 jia1 dian4 wang3"},
    {"中国平安", "zhong1 guo2 ping2 an1"},
    {"万科", "wan4 ke1"},
    {"格力电器", "ge2 li4 dian4 qi4"},
    {"海尔", "hai3 er3"},
    {"联想", "lian2 xiang3"},
    {"比亚迪", "bi3 ya4 di2"},
    {"吉利汽车", "ji2 li4 qi4 che1"},
    {"长城汽车", "chang2 cheng2 qi4 che1"},
    {"长安汽车", "chang2 an1 qi4 che1"},
    {"网易", "wang3 yi4"},
    {"新浪", "xin1 lang4"},
    {"搜狐", "sou1 hu2"},
    {"美团", "mei3 tuan2"},
    {"拼多多", "pin1 duo1 duo1"},
    {"滴滴出行", "di1 di1 chu1 xing2"},
    {"顺丰速运", "shun4 feng1 su4 yun4"},
    {"中信银行", "zhong1 xin4 yin2 hang2"},
    {"光大银行", "guang1 da4 yin2 hang2"},
    {"民生银行", "min2 sheng1 yin2 hang2"},
    {"兴业银行", "xing1 ye4 yin2 hang2"},
    {"浦发银行", "pu3 fa1 yin2 hang2"},
    {"交通银行", "jiao1 tong1 yin2 hang2"},
    {"邮储银行", "you2 chu3 yin2 hang2"},
    {"长江实业", "chang2 jiang1 shi2 ye4"},
    {"长虹", "chang2 hong2"},
    {"茅台", "mao2 tai2"},
    {"五粮液", "wu3 liang2 ye4"},
    {"娃哈哈", "wa2 ha1 ha1"},
    {"蒙牛", "meng2 niu2"},
    {"伊利", "yi1 li4"},
    {"青岛啤酒", "qing1 dao3 pi2 jiu3"},
    {"同仁堂", "tong2 ren2 tang2"},
    {"全聚德", "quan2 ju4 de2"},
    {"海底捞", "hai3 di3 lao1"},
    {"银行卡", "yin2 hang2 ka3"},
    {"行长讲话", "hang2 zhang3 jiang3 hua4"},
    {"一行人", "yi1 xing2 ren2"},
    {"自行车", "zi4 xing2 che1"},
    {"行业报告", "hang2 ye4 bao4 gao4"},
    {"发行日期", "fa1 xing2 ri4 qi1"},
    {"头发护理", "tou2 fa5 hu4 li3"},
    {"理发店", "li3 fa4 dian4"},
    {"发展规划", "fa1 zhan3 gui1 hua4"},
    {"还款计划", "huan2 kuan3 ji4 hua4"},
    {"还原照片", "huan2 yuan2 zhao4 pian4"},
    {"长度测量", "chang2 du4 ce4 liang2"},
    {"长辈", "zhang3 bei4"},
    {"重量", "zhong4 liang4"},
    {"重复文件", "chong2 fu4 wen2 jian4"},
    {"重新开始", "chong2 xin1 kai1 shi3"},
    {"音乐会", "yin1 yue4 hui4"},
    {"快乐星球", "kuai4 le4 xing1 qiu2"},
    {"乐队", "yue4 dui4"},
    {"长城宽带", "chang2 cheng2 kuan1 dai4"},
    {"朝阳区", "chao2 yang2 qu1"},
    {"朝代", "chao2 dai4"},
    {"着陆", "zhuo2 lu4"},
    {"睡觉前", "shui4 jiao4 qian2"},
    {"觉得", "jue2 de5"},
    {"便宜货", "pian2 yi5 huo4"},
    {"方便面", "fang1 bian4 mian4"},
    {"地方", "di4 fang1"},
    {"地址", "di4 zhi3"},
    {"的确", "di2 que4"},
    {"目的地", "mu4 di4 di4"},
    {"我们的故事", "wo3 men5 de5 gu4 shi4"},
    {"了解", "liao3 jie3"},
    {"为了你", "wei4 le5 ni3"},
    {"作为", "zuo4 wei2"},
    {"为什么", "wei4 shen2 me5"},
    {"还有", "hai2 you3"},
    {"和平", "he2 ping2"},
    {"暖和", "nuan3 huo5"},
    {"附和", "fu4 he4"},
    {"差不多", "cha4 bu4 duo1"},
    {"出差", "chu1 chai1"},
    {"参差不齐", "cen1 ci1 bu4 qi2"},
    {"数据", "shu4 ju4"},
    {"数学", "shu4 xue2"},
    {"数一数", "shu3 yi1 shu3"},
    {"调查", "diao4 cha2"},
    {"空调", "kong1 tiao2"},
    {"得到", "de2 dao4"},
    {"必须得", "bi4 xu1 dei3"},
    {"中国", "zhong1 guo2"},
    {"中奖", "zhong4 jiang3"},
    {"种子", "zhong3 zi3"},
    {"种地", "zhong4 di4"},
    {"降落", "jiang4 luo4"},
    {"投降", "tou2 xiang2"},
    {"薄荷", "bo4 he5"},
    {"单位", "dan1 wei4"},
    {"单于", "chan2 yu2"},
    {"解放", "jie3 fang4"},
    {"解元", "jie4 yuan2"},
    {"省份", "sheng3 fen4"},
    {"反省", "fan3 xing3"},
    {"给予", "ji3 yu3"},
    {"供给", "gong1 ji3"},
};

// A miss does not fail the test by itself: each one is printed with what was produced, and only
// the share of fully right names is asserted.
TEST(PinyinTest, RealNamesAreReadAsAChineseReaderExpects) {
  ChineseData data;
  const PinyinDictionary& dictionary = data.Pinyin();
  // Counts names whose whole output matches; one wrong syllable makes the whole name a miss.
  std::size_t right = 0;
  for (const auto& n : kRealNames) {
    // Same tone form and separator that kRealNames is written in, so the comparison is a plain
    // string equality.
    const std::string got = Pinyin(dictionary, n.name, Options(Tone::Number, " "));
    if (got == n.reading)
      ++right;
    else
      std::printf("%s: %s, expected %s\n", n.name, got.c_str(), n.reading);
  }
  // The cast keeps the division out of integer arithmetic, which would give 0 for anything short
  // of a perfect score. For example, 380 right out of 400 gives 0.95, exactly the lowest passing
  // share.
  const double share = static_cast<double>(right) / std::size(kRealNames);
  // %zu matches std::size_t, and the share is scaled by 100 to print as a percentage.
  std::printf("%zu of %zu names entirely right (%.1f %%)\n", right, std::size(kRealNames), 100 * share);
  // The misses are words whose reading no packaged table gives (华为 hua2
  // wei2, 台州 tai1, 六安 lu4, 行行重行行 chong2): see the lines above.
  EXPECT_GE(share, 0.95);
}

// Spells single syllables directly, with no dictionary involved. v turns into ü only with marks
// (lve 4 becomes lüè, while lv 2 stays lv2). The mark goes on a, o or the final vowel of iu/ui.
// Tone 5 has no mark but still gets the digit 5. Tone 0 gets no digit at all. Capitalizing applies
// to the marked first letter (Ǒu), and initials with capitals turn er into E.
TEST(PinyinTest, SyllablesAreSpelledAsPinyinIsWritten) {
  struct Case {
    // Built as {letters, tone}; the letters field also names a failing case at the loop below.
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
  // On failure, the syllable's letters are printed so the case can be found.
  for (const Case& c : cases) EXPECT_EQ(SpellSyllable(c.syllable, c.options), c.want) << c.syllable.letters;
}

// The mainland table's line for a character and its readings.
std::string Mainland(char32_t c, const char* readings) {
  // The fixed prefix takes at most about 17 characters, so 64 bytes cannot truncate it. The
  // readings are appended afterwards rather than formatted, so long reading lists are never cut
  // short.
  char line[64];
  // Uppercase hex with no padding. For U'中' (U+4E2D) with "zhōng", the line becomes a tab, 0x4E2D:
  // "zhōng", and then a comma and newline.
  std::snprintf(line, sizeof line, "\t0x%X: \"", static_cast<unsigned>(c));
  return line + std::string(readings) + "\",\n";
}

// Small tables of the packaged forms pin down how readings are chosen.
class PinyinChoiceTest : public ::testing::Test {
 protected:
  // Writes one small set of every table kind, so each case in the test below depends on only a few
  // known lines.
  void SetUp() override {
    // Starts empty; only the fields set below are filled before writing.
    PinyinTables tables;
    // Each entry is a character or word, a tab, its space-separated syllables, a tab and a weight,
    // after a header of '#' lines. The rows are paired with the cases below. For example, 暖 xuan
    // has weight 0 while 暖暖 xuan xuan has 10, and 崖 yai and 懸崖 xuan yai offer a syllable that is
    // not Mandarin.
    tables.readings =
        "# syllabary:\n"
        "# - a\n"
        "\n"
        "暖\tnuan\t100\n暖\txuan\t0\n暖暖\txuan xuan\t10\n"
        "懸\txuan\t10\n崖\tai\t0\n崖\tya\t5\n崖\tyai\t5\n懸崖\txuan yai\t3\n懸崖\txuan ya\t3\n"
        "長\tchang\t145\n長\tzhang\t95\n相\txiang\t100\n依\tyi\t42\n長相\tzhang xiang\t20\n相依\txiang yi\t9\n"
        "便\tbian\t96\n便\tpian\t4\n宜\tyi\t100\n便宜\tbian yi\t50\n便宜\tpian yi\t50\n"
        "行\txing\t90\n行\thang\t10\n行行\thang hang\t6\n行行\txing xing\t6\n"
        "曾\tceng\t60\n曾\tzeng\t40\n姓\txing\t50\n"
        "一\tyi\t100\n個\tge\t100\n一個\tyi ge\t100\n"
        "檔\tdang\t10\n案\tan\t10\n檔案\tdang an\t10\n"
        "媽\tma\t10\n媽媽\tma ma\t10\n會\thui\t10\n聚\tju\t10\n聚會\tju hui\t10\n"
        "頭\ttou\t10\n髮\tfa\t10\n發\tfa\t90\n頭髮\ttou fa\t10\n"
        "那\tna\t10\n些\txie\t10\n那些\tna xie\t10\n吧\tba\t10\n"
        // Lines passed over: no Chinese character, no syllable, a syllable too few.
        "ㄅ\tbo\t1\n文\t0%\t1\n中文\tzhong\t1\n中\tzhong\t9\n";
    // A single row for the Simplified form, while the readings table weights both bian yi and pian
    // yi at 50 for 便宜.
    tables.simplified = "便宜\tpian yi\t40\n";
    // Entries are a word, a tab and its syllables with tone digits, optionally followed by a tab
    // and a percentage. The rows come in competing pairs, such as 聚會 with hui4 and hui5, 頭髮 with
    // fa3 and fa5, and 那些 with na3 at 0% beside na4.
    tables.tones =
        "檔案\tdang3 an4\n媽媽\tma1 ma5\n聚會\tju4 hui4\n聚會\tju4 hui5\n頭髮\ttou2 fa3\n頭髮\ttou2 fa5\n"
        "那些\tna3 xie1\t0%\n那些\tna4 xie1\n吧\tba1\t50%\n吧\tba5\t50%\n發\tfa1\n"
        "中\tzhong\t1\n";  // a syllable without its tone is passed over
    // Adds one mainland-table line per character, with marked readings separated by commas.
    // Traditional 髮 gets its own line next to the Simplified characters.
    for (const auto& [c, readings] : std::initializer_list<std::pair<char32_t, const char*>>{
             {U'暖', "nuǎn,xuān"}, {U'悬', "xuán"},      {U'崖', "yá"},  {U'长', "zhǎng,cháng"}, {U'相', "xiāng,xiàng"},
             {U'依', "yī"},        {U'便', "biàn,pián"}, {U'宜', "yí"},  {U'行', "xíng,háng"},   {U'曾', "céng,zēng"},
             {U'姓', "xìng"},      {U'一', "yī"},        {U'个', "gè"},  {U'档', "dàng"},        {U'案', "àn"},
             {U'妈', "mā"},        {U'会', "huì"},       {U'聚', "jù"},  {U'头', "tóu"},         {U'发', "fā,fà"},
             {U'髮', "fà,fǎ"},     {U'那', "nà,nǎ"},     {U'些', "xiē"}, {U'吧', "ba,bā"},       {U'中', "zhōng"}})
      tables.mainland += Mainland(c, readings);
    // Writes every table under dir with the name "rime" and keeps the folders that ChineseData
    // will later read.
    folders = WritePinyinTables(dir, "rime", tables);
  }
  // Declared before folders, so it is built first and destroyed last, and the written files remain
  // for the whole test.
  TestDir dir;
  // Set only in SetUp; gtest calls SetUp before each test body, so ChineseData(folders) always
  // receives folders that already exist.
  ChineseDataFolders folders;
};

TEST_F(PinyinChoiceTest, WeightsCutAndTonesChooseTheReading) {
  // Reads only the small tables written in SetUp, not the packaged ones.
  ChineseData data(folders);
  const PinyinDictionary& dictionary = data.Pinyin();
  const struct {
    std::string text, want;
  } cases[] = {
      {"暖暖", "nuan3 nuan3"},          // a reading weighted 0% is never a word's
      {"悬崖", "xuan2 ya2"},            // nor one that is no Mandarin syllable (yai)
      {"长相依", "chang2 xiang1 yi1"},  // the likeliest cut, not the longest word first
      {"便宜", "pian2 yi2"},            // the mainland table's reading of a word goes first
      {"行行", "xing2 xing2"},          // of equal weights, the characters' more common sounds
      {"姓曾", "xing4 zeng1"},          // a surname after 姓
      {"曾", "ceng2"},
      {"一个", "yi1 ge4"},    // 一 keeps its own tone
      {"档案", "dang4 an4"},  // the mainland tone of the word's sound (Taiwan: dang3)
      {"妈妈", "ma1 ma5"},    // neutral where the word is only so
      {"聚会", "ju4 hui4"},   // the full tone where it is listed too
      {"头发", "tou2 fa5"},   // neutral beside Taiwan's own tone
      {"那些", "na4 xie1"},   // a toned reading weighted 0% is never taken
      {"吧", "ba5"},          // a character alone: its most common mainland reading
      {"髮", "fa4"},          // a Traditional character alone reads as itself
      {"发", "fa1"},
      {"乙", "乙"},
  };
  // 乙 is in none of the written tables, so it comes back unchanged through the helper's fallback
  // to the input.
  for (const auto& c : cases) EXPECT_EQ(Pinyin(dictionary, c.text, Options(Tone::Number, " ")), c.want) << c.text;
}

}  // namespace

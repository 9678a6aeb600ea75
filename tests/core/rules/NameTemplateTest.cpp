/*
 * Tests how name templates are parsed: bracketed fields with options after a colon, doubled
 * brackets as literal brackets, and a closing extension field that is dropped. A refused template
 * yields a Fault with a position and a message, and no parts. Shape prints the parsed parts as one
 * line so each accepted template can be compared with a short string.
 */
#include <gtest/gtest.h>

#include "core/rules/NameTemplate.h"

using namespace quenlo;

namespace {

// A refused template says where, counting characters (not bytes) from 1.
TEST(NameTemplateTest, RefusedTemplatesSayWhyAndWhere) {
  // A position of 0 belongs only to the empty template. In "[歌手] - [歌名]", the second "[" is
  // character 8, because each Chinese character counts as one. In "[[标题]", the leading "[[" is a
  // literal bracket, so the "]" at character 5 has nothing to close.
  const struct {
    const char* text;
    std::size_t position;
    const char* why;
  } cases[] = {
      {"", 0, "请输入模板。"},
      {"[歌手] - [歌名]", 8, "第 8 个字符处的字段“[歌名]”不存在"},
      {"中文[]", 3, "第 3 个字符处的字段“[]”不存在"},
      {"[歌手 ]", 1, "第 1 个字符处的字段“[歌手 ]”不存在"},
      {"[标题", 1, "第 1 个字符处的“[”没有对应的“]”"},
      {"[[标题]", 5, "第 5 个字符处的“]”没有对应的“[”"},
      {"歌]", 2, "第 2 个字符处的“]”没有对应的“[”"},
      {"[[[标题]]]/x", 9, "第 9 个字符处的“/”不能用在文件名中"},
      {"[拍摄时间:yyyy/MM]", 11, "第 11 个字符处的“/”不能用在文件名中"},
      {"a[序号:1,1,3,4]", 2, "第 2 个字符处的字段“[序号:1,1,3,4]”的选项不正确"},
      {"[序号:x]", 1, "第 1 个字符处的字段“[序号:x]”的选项不正确"},
      {"[序号:1,1,21]", 1, "第 1 个字符处的字段“[序号:1,1,21]”的选项不正确"},
      {"[音轨:0]", 1, "第 1 个字符处的字段“[音轨:0]”的选项不正确"},
      {"[歌手:2]", 1, "第 1 个字符处的字段“[歌手:2]”的选项不正确"},
      {"[原名:]", 1, "第 1 个字符处的字段“[原名:]”的选项不正确"},
      {"[修改时间:]", 1, "第 1 个字符处的字段“[修改时间:]”的选项不正确"},
  };
  for (const auto& c : cases) {
    const NameTemplate tmpl(c.text);
    ASSERT_TRUE(tmpl.Fault()) << c.text;
    EXPECT_EQ(tmpl.Fault()->Position, c.position) << c.text;
    EXPECT_EQ(tmpl.Fault()->Text, c.why) << c.text;
    // A refused template keeps no parts, even those read before the fault.
    EXPECT_TRUE(tmpl.Parts().empty()) << c.text;
  }
}

// Parts as one line: literals in quotes, fields by number with their options.
std::string Shape(const NameTemplate& tmpl) {
  std::string shape;
  for (const NameTemplate::Part& part : tmpl.Parts()) {
    // A space separates parts, so empty literals and fields without options remain visible.
    if (!shape.empty()) shape += ' ';
    if (!part.Field) {
      shape += "'" + part.Text + "'";
      continue;
    }
    // A field is printed as its enum number; an empty Field means a literal.
    shape += std::to_string(static_cast<int>(*part.Field));
    // The number field shows start, step and digits in that order; "[序号:0x10, 2 ,4]" gives
    // 4:16,2,4, which shows that a hex start and blanks around options are accepted.
    if (part.Field == TemplateField::Number)
      shape += ":" + std::to_string(part.Start) + "," + std::to_string(part.Step) + "," + std::to_string(part.Digits);
    if (part.Field == TemplateField::Track || part.Field == TemplateField::Disc)
      shape += ":" + std::to_string(part.Digits);
    // A non-empty Text on a field is its format, such as the date pattern, which defaults to
    // yyyyMMdd_HHmmss.
    if (!part.Text.empty()) shape += ":" + part.Text;
  }
  return shape;
}

TEST(NameTemplateTest, FieldsOptionsAndBracketsAreRead) {
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {
      {"[歌手] - [标题]", "7 ' - ' 8"},
      {"[[[原名]]]", "'[' 0 ']'"},
      {"a]]b[[c", "'a]b[c'"},
      {"[序号]", "4:1,1,1"},
      {"[序号:5]", "4:5,1,1"},
      {"[序号:,-2,3]", "4:1,-2,3"},
      {"[序号:0x10, 2 ,4]", "4:16,2,4"},
      {"[音轨:2][碟号]", "11:2 12:1"},
      {"[拍摄时间][修改时间:yy年]", "5:yyyyMMdd_HHmmss 6:yy年"},
      {"[父文件夹][上级文件夹][专辑][专辑歌手][年份][流派]", "2 3 9 10 13 14"},
      // A closing ".[扩展名]" is the extension, which stays anyway.
      {"[标题].[扩展名]", "8"},
      {".[扩展名]", ""},
      {"[标题]-[扩展名]", "8 '-' 1"},
      {"[标题].[扩展名].[扩展名]", "8 '.' 1"},
  };
  for (const auto& c : cases) {
    const NameTemplate tmpl(c.text);
    EXPECT_FALSE(tmpl.Fault()) << c.text << ": " << tmpl.Fault()->Text;
    EXPECT_EQ(Shape(tmpl), c.shape) << c.text;
  }
  // Only tag fields, such as the track, count as using tags; name, number and date fields do not.
  EXPECT_TRUE(NameTemplate("[音轨]").UsesTags());
  EXPECT_FALSE(NameTemplate("[原名][序号][拍摄时间]").UsesTags());
}

// What the insert menu puts in is a template that is taken.
TEST(NameTemplateTest, EveryFieldsExampleIsTaken) {
  // Each field's Example must parse without a fault and use the field it stands for.
  for (const TemplateFieldSpelling& spelling : TemplateFieldSpellings()) {
    const NameTemplate tmpl(spelling.Example);
    EXPECT_FALSE(tmpl.Fault()) << spelling.Example;
    EXPECT_TRUE(tmpl.Uses(spelling.Field)) << spelling.Example;
  }
}

}  // namespace

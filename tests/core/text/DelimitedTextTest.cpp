#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/DelimitedText.h"

using namespace quenlo;

namespace {

// line is where the record starts; broken marks text after a closing quote or a quote never
// closed, and fields then hold what was read up to that point.
struct Record {
  std::size_t line;
  bool broken;
  std::vector<std::string> fields;
  bool operator==(const Record&) const = default;
};

void PrintTo(const Record& r, std::ostream* os) {
  *os << "line " << r.line << (r.broken ? " broken" : "") << " [";
  for (const std::string& f : r.fields) *os << '<' << f << '>';
  *os << ']';
}

// Line, Broken and Fields are read only after Next returns true, so they describe the record just
// read.
std::vector<Record> ReadAll(std::string_view text, char separator) {
  std::vector<Record> records;
  DelimitedReader reader(text, separator);
  while (reader.Next()) records.push_back({reader.Line(), reader.Broken(), reader.Fields()});
  return records;
}

struct ReadCase {
  const char* label;
  const char* text;
  char separator;
  std::vector<Record> expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }

// A separator of '\0' keeps each line as one field with commas and tabs in it, while quotes still
// group and unescape.
const ReadCase kReadCases[] = {
    // What a spreadsheet puts on the clipboard: cells split by tabs, rows by CR LF,
    // a cell with a line break or a quote in quotes.
    {"clipboard_rows",
     "a.jpg\t\xE7\xAC\xAC\xE4\xB8\x80\xE9\x9B\x86.jpg\r\n\"two\r\nlines\"\tb\r\n\"say \"\"hi\"\"\"\tc\r\n",
     '\t',
     {{1, false, {"a.jpg", "第一集.jpg"}}, {2, false, {"two\r\nlines", "b"}}, {4, false, {"say \"hi\"", "c"}}}},
    {"csv_quoted_commas",
     "\"a, b.txt\",\"c,d.txt\"\nx,y",
     ',',
     {{1, false, {"a, b.txt", "c,d.txt"}}, {2, false, {"x", "y"}}}},
    {"blanks_belong_to_fields", " a , b ", ',', {{1, false, {" a ", " b "}}}},
    {"quote_inside_unquoted_field", "a\"b,c", ',', {{1, false, {"a\"b", "c"}}}},
    {"empty_fields", ",\n\n", ',', {{1, false, {"", ""}}, {2, false, {""}}}},
    {"lone_cr_ends_a_line", "a\rb\r\nc", '\0', {{1, false, {"a"}}, {2, false, {"b"}}, {3, false, {"c"}}}},
    {"no_separator_keeps_commas_and_tabs",
     "a,b\tc\n\"q,\"\"x\"\"\"",
     '\0',
     {{1, false, {"a,b\tc"}}, {2, false, {"q,\"x\""}}}},
    {"quoted_lone_cr_counts_a_line", "\"a\rb\",c\nd,e", ',', {{1, false, {"a\rb", "c"}}, {3, false, {"d", "e"}}}},
    {"text_after_closing_quote", "\"a\"b,c\nd,e", ',', {{1, true, {"a"}}, {2, false, {"d", "e"}}}},
    {"quote_never_closed", "a,b\n\"c,d\ne,f\n", ',', {{1, false, {"a", "b"}}, {2, true, {"c,d\ne,f\n"}}}},
};

class DelimitedReaderTest : public testing::TestWithParam<ReadCase> {};

TEST_P(DelimitedReaderTest, ReadsRecordsWithTheirLines) {
  EXPECT_EQ(ReadAll(GetParam().text, GetParam().separator), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelimitedReaderTest, testing::ValuesIn(kReadCases));

// Whatever a field holds, written and read back it is the same field.
TEST(DelimitedTextTest, WrittenFieldsReadBackUnchanged) {
  // The fields include separators, quotes, a line break, blanks, an empty field and a lone quote,
  // each of which must survive quoting.
  const std::vector<std::string> fields = {"plain", "a,b", "a\tb", "say \"hi\"", "two\r\nlines", " blank ", "", "\""};
  for (const char separator : {',', '\t'}) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) text += separator;
      AppendDelimitedField(text, fields[i], separator);
    }
    // The trailing CR LF only ends the record, so exactly one record is expected.
    text += "\r\n";
    EXPECT_EQ(ReadAll(text, separator), (std::vector<Record>{{1, false, fields}})) << text;
  }
}

}  // namespace

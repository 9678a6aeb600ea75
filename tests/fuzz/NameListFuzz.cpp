// Feeds arbitrary bytes, as a pasted or opened list of names, to the decoding
// of its text, the reader of delimited records and the reading of the list
// against a small rename list, in both ways of reading it.
// A crash, a hang or a sanitizer report is a failure, and so is a record
// whose line goes back or lies past the text's lines. See CMakeLists.txt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/rules/NameListImport.h"
#include "core/text/DelimitedText.h"
#include "core/text/TextDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlo;
  static RenameList* const list = [] {
    auto* l = new RenameList;
    l->AddFiles({"/p/a.txt", "/p/b, c.txt", "/q/a.txt", "/p/第一集.mp4"});
    return l;
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TextFault fault{};
  const auto decoded = DecodeText(bytes, fault);
  if (!decoded) return 0;
  const std::string_view text = decoded->text;
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i)
    lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  for (const char separator : {'\0', ',', '\t'}) {
    DelimitedReader reader(text, separator);
    std::size_t last = 0;
    while (reader.Next()) {
      if (reader.Line() < last || reader.Line() > lines || reader.Fields().empty()) std::abort();
      last = reader.Line();
    }
  }
  for (const NameListOrder order : {NameListOrder::InOrder, NameListOrder::ByOldName}) {
    const NameListReading reading = ReadNameList(*list, text, {.order = order, .keepExtension = size % 2 == 0});
    for (const NameListProblem& problem : reading.problems)
      if (problem.line == 0 || problem.line > lines) std::abort();
    NameListRefusal(reading);
  }
  return 0;
}

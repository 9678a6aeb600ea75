/*
 * Maps full-width forms and some CJK punctuation to ASCII one character at a time, and copies
 * every other character's bytes as they are.
 */
#include "core/chinese/HalfWidth.h"

#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// The ASCII character a character turns into, or 0.
char HalfWidthOf(char32_t c, bool punctuation) {
  // Full-width forms sit a fixed 0xFEE0 above ASCII: Ａ (U+FF21) minus 0xFEE0 gives A (0x41).
  if (c >= U'！' && c <= U'～' && c != U'／') return static_cast<char>(c - (U'！' - U'!'));
  if (c == U'\u3000') return ' ';
  if (!punctuation) return 0;
  switch (c) {
    case U'。': return '.';
    case U'、': return ',';
    case U'「':
    case U'『':
    case U'【':
    case U'〖': return '[';
    case U'」':
    case U'』':
    case U'】':
    case U'〗': return ']';
    case U'《':
    case U'〈': return '<';
    case U'》':
    case U'〉': return '>';
    case U'“':
    case U'”': return '"';
    case U'‘':
    case U'’': return '\'';
    default: return 0;
  }
}

}  // namespace

bool ToHalfWidth(std::string_view text, bool punctuation, std::string& out) {
  // out is cleared first, so nothing it held before survives, even when nothing changes.
  out.clear();
  bool changed = false;
  ForEachChar(text, [&](Utf8Char c, std::size_t pos) {
    if (const char half = HalfWidthOf(c.code, punctuation)) {
      out += half;
      changed = true;
    } else {
      out.append(text.substr(pos, c.length));
    }
  });
  return changed;
}

}  // namespace quenlo

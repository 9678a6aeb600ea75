#pragma once

namespace quenlo {

template <class String>
void AppendChar(String& out, char32_t code) {
  using C = typename String::value_type;
  if (code >= kInvalidByteBase) {
    out.push_back(static_cast<C>(code - kInvalidByteBase));
  } else if (code < 0x80) {
    out.push_back(static_cast<C>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<C>(0xC0 | (code >> 6)));
    out.push_back(static_cast<C>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<C>(0xE0 | (code >> 12)));
    out.push_back(static_cast<C>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<C>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<C>(0xF0 | (code >> 18)));
    out.push_back(static_cast<C>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<C>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<C>(0x80 | (code & 0x3F)));
  }
}

}  // namespace quenlo

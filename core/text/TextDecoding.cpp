#include "core/text/TextDecoding.h"

#include <unicode/ustring.h>

#include <algorithm>

#include "core/text/IcuConverter.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Tab, line feed, vertical tab, form feed and carriage return occur in text;
// the other controls below the blank only in binary data.
bool HoldsBinaryControls(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && (byte < '\t' || byte > '\r');
  });
}

// UTF-16 code units to UTF-8; nothing for an odd byte count or a lone
// surrogate.
std::optional<std::string> FromUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    units[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  std::string out(units.size() * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, units.data(), static_cast<int32_t>(units.size()),
              &status);
  if (U_FAILURE(status)) return std::nullopt;
  out.resize(static_cast<std::size_t>(written));
  return out;
}

// GB18030 bytes to UTF-8; nothing at the first byte that is no character.
std::optional<std::string> FromGb18030(std::string_view bytes) {
  const Converter converter = OpenConverter("gb18030");
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  CheckIcu(status, "GB18030 converter set-up failed");
  // Every GB18030 character of one to four bytes is one or two UTF-16 units.
  std::u16string units(bytes.size() + 1, u'\0');
  const int32_t count = ucnv_toUChars(converter.get(), units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                                      static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  std::string out(static_cast<std::size_t>(count) * 3, '\0');
  int32_t written = 0;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, units.data(), count, &status);
  if (U_FAILURE(status)) return std::nullopt;
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace

std::optional<DecodedText> DecodeText(std::string_view bytes, TextFault& fault) {
  std::optional<DecodedText> decoded;
  fault = TextFault::Unreadable;
  const auto take = [&](std::optional<std::string> text, TextEncoding encoding) {
    if (text) decoded = DecodedText{std::move(*text), encoding};
  };
  if (bytes.starts_with(kUtf8Mark)) {
    take(std::string(bytes.substr(kUtf8Mark.size())), TextEncoding::Utf8WithBom);
  } else if (bytes.starts_with(kUtf16LeMark)) {
    take(FromUtf16(bytes.substr(2), false), TextEncoding::Utf16Le);
  } else if (bytes.starts_with(kUtf16BeMark)) {
    take(FromUtf16(bytes.substr(2), true), TextEncoding::Utf16Be);
  } else if (HoldsBinaryControls(bytes)) {
    fault = TextFault::Binary;  // before a guess at the encoding: GB18030 would take a NUL as a character
    return std::nullopt;
  } else if (IsValidUtf8(bytes)) {
    take(std::string(bytes), TextEncoding::Utf8);
  } else {
    take(FromGb18030(bytes), TextEncoding::Gbk);
  }
  if (!decoded) return std::nullopt;
  if (HoldsBinaryControls(decoded->text)) {
    fault = TextFault::Binary;
    return std::nullopt;
  }
  fault = TextFault::None;
  return decoded;
}

}  // namespace quenlo

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenlo {

// The encodings a list of names typed in another program arrives in: what
// spreadsheets and editors write today, and GBK from older Windows tools.
enum class TextEncoding { Utf8, Utf8WithBom, Utf16Le, Utf16Be, Gbk };

struct DecodedText {
  std::string text;  // UTF-8, without a byte-order mark
  TextEncoding encoding = TextEncoding::Utf8;
};

// Why a text could not be taken.
enum class TextFault {
  None,
  Binary,      // control characters that no text holds (a NUL, for one): not a text file
  Unreadable,  // neither valid UTF-8 nor GBK, or broken UTF-16
};

// Decodes bytes by their byte-order mark (UTF-8, UTF-16 little or big
// endian); without one, as UTF-8 when they are valid UTF-8, else as GBK (read
// as GB18030, of which GBK is a part). After a UTF-8 mark the bytes are kept
// as they are, also bytes of no valid sequence, which a file name may hold.
// fault tells why nothing was decoded.
std::optional<DecodedText> DecodeText(std::string_view bytes, TextFault& fault);

}  // namespace quenlo

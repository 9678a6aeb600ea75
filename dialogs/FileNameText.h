#pragma once

#include <QString>
#include <string>

namespace quenlo {

// File names are kept as the file system's bytes; a window shows them as
// text, with a replacement mark for every byte that is no valid UTF-8, so that
// such a name is never shown as nothing. Views call it for every cell they
// paint, so it decodes the bytes in place.
inline QString FileNameText(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace quenlo

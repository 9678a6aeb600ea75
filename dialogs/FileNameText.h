#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace quenlo {

// File names are kept as the file system's bytes; a window shows them as
// text, with a replacement mark for every byte that is no valid UTF-8, so that
// such a name is never shown as nothing.
inline QString FileNameText(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

}  // namespace quenlo

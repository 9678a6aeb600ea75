#pragma once

#include <QLocale>

namespace quenlo {

// The locale the interface is written in. Numbers, sizes and dates shown to
// the user are written in it, whatever locale the system runs in, so that no
// English format stands beside Chinese captions.
inline QLocale InterfaceLocale() { return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China); }

// Makes the interface's locale the default of every Qt class that writes or
// compares by locale, such as the file dialog's file types and its sorting.
// Qt writes file sizes and dates in the system's locale instead; the file
// dialog sets those itself.
inline void UseInterfaceLocale() { QLocale::setDefault(InterfaceLocale()); }

}  // namespace quenlo

#pragma once

#include <QString>

namespace quenlo {

inline const QString kProductName = QStringLiteral("Quenlo批量重命名");
// The customer-service contact number, shown in the main window's caption and
// in the about box.
inline const QString kContactNumber = QStringLiteral("800275368");
inline const QString kHomePage = QStringLiteral("https://quenlo-rename.example.com/");

}  // namespace quenlo

#pragma once

#include <string>

class QApplication;

namespace quenlo {

// Loads Qt's own Chinese texts (standard buttons, the file dialog); false when
// they are not installed.
bool InstallChineseTranslations(QApplication& app);

// The executable's folder with its trailing separator, as the file system's bytes.
std::string AppFolder();

}  // namespace quenlo

#pragma once

#include <QIcon>
#include <string>

class QApplication;

namespace quenlo {

// Loads Qt's own Chinese texts (standard buttons, the file dialog) and those
// it lacks for file types; false when Qt's are not installed.
bool InstallChineseTranslations(QApplication& app);

// The executable's folder with its trailing separator, as the file system's bytes.
std::string AppFolder();

// The program's own icon, at every size built into the program.
QIcon ProgramIcon();

// A toolbar picture by the name of its SVG file in desktop/toolbar/, without
// the extension: "add-files".
QIcon ToolbarPicture(const char* name);

// Gives every window the program's icon and names the program's desktop
// entry, so that task bars and window lists show the icon too.
void IdentifyProgram(QApplication& app);

}  // namespace quenlo

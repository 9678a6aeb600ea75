#include <QApplication>
#include <cstdlib>

#include "app/Startup.h"
#include "app/UFrmMain.h"
#include "core/fs/FileSystem.h"
#include "core/history/HistoryHome.h"
#include "core/list/PathIntake.h"
#include "dialogs/Interaction.h"
#include "dialogs/InterfaceLocale.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);  // takes Qt's own options out of argv
  quenlo::InstallChineseTranslations(app);
  quenlo::UseInterfaceLocale();
  quenlo::IdentifyProgram(app);
  quenlo::QtInteraction ui;
  quenlo::TFrmMain window(ui,
                          quenlo::HistoryHome(quenlo::AppFolder(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
  window.showMaximized();
  // The paths named on the command line, as the bytes the system gave them.
  // Without a current folder (it was deleted) relative ones are refused.
  std::string currentFolder;
  if (quenlo::fs::CurrentFolder(currentFolder) != 0) currentFolder.clear();
  std::vector<std::string> paths(argv + 1, argv + argc);
  // The file managers' actions hand over their selection after --items: what
  // the user selected is what gets renamed, a folder as itself.
  quenlo::FolderOptions options;
  if (!paths.empty() && paths.front() == "--items") {
    options.Itself = true;
    paths.erase(paths.begin());
  }
  window.AddHandedOverPaths(paths, currentFolder, options);
  return QApplication::exec();
}

#include <QApplication>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "app/UFrmMain.h"
#include "core/fs/FileSystem.h"
#include "core/history/HistoryHome.h"
#include "core/list/PathIntake.h"
#include "dialogs/Interaction.h"
#include "dialogs/InterfaceLocale.h"

int main(int argc, char* argv[]) {
  // What needs no window is done before one could fail to open.
  const quenlo::PresetStore presets(quenlo::PresetFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
  const quenlo::CommandLine asked = quenlo::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::optional<int> status = quenlo::RunWithoutWindow(asked, presets)) return *status;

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
  const quenlo::CommandLine line = quenlo::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // The file managers' actions hand over their selection after --items: what
  // the user selected is what gets renamed, a folder as itself.
  quenlo::FolderOptions options;
  options.Itself = line.items;
  window.AddHandedOverPaths(line.paths, currentFolder, options);
  // Left for the user to look at before 执行.
  if (line.preset) window.ApplyPreset(*line.preset);
  return QApplication::exec();
}

#include <QApplication>

#include "Interaction.h"
#include "Startup.h"
#include "UFrmMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  quenlo::InstallChineseTranslations(app);
  quenlo::QtInteraction ui;
  quenlo::TFrmMain window(ui, quenlo::AppFolder());
  window.showMaximized();
  return QApplication::exec();
}

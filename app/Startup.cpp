#include "Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include "Text.h"

namespace quenlo {

bool InstallChineseTranslations(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QApplication::installTranslator(translator);
}

std::string AppFolder() {
  return WithTrailingSeparator(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

QIcon ProgramIcon() {
  // One folder per size, named as on the desktop: 16x16, 22x22, ...
  QIcon icon;
  const QDir sizes(QStringLiteral(":/icons"));
  for (const QString& size : sizes.entryList(QDir::Dirs)) icon.addFile(sizes.filePath(size + "/quenlo-rename.png"));
  return icon;
}

void IdentifyProgram(QApplication& app) {
  app.setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("quenlo-rename"));
}

}  // namespace quenlo

#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <cstring>
#include <utility>

#include "core/text/Text.h"

namespace quenlo {

namespace {

// Qt's Chinese texts lack those of its file icon provider, whose context Qt 6
// renamed, so the file dialog's type column would say "Folder". Installed
// before Qt's own texts, which are asked first and win once they have these.
class FileTypeTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"Drive", "驱动器"}, {"Folder", "文件夹"}, {"File", "文件"}, {"Shortcut", "快捷方式"}, {"Unknown", "未知"}};
    if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
    for (const auto& [english, chinese] : kTexts)
      if (std::strcmp(sourceText, english) == 0) return QString::fromUtf8(chinese);
    return {};
  }
};

}  // namespace

bool InstallChineseTranslations(QApplication& app) {
  QApplication::installTranslator(new FileTypeTexts(&app));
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
  // One folder per size, named as on the desktop: 16x16, 22x22, ... Beside
  // them, toolbar/ holds the toolbar's pictures.
  QIcon icon;
  const QDir sizes(QStringLiteral(":/icons"));
  const QRegularExpression sizeName(QStringLiteral("^[0-9]+x[0-9]+$"));
  for (const QString& size : sizes.entryList(QDir::Dirs))
    if (sizeName.match(size).hasMatch()) icon.addFile(sizes.filePath(size + "/quenlo-rename.png"));
  return icon;
}

QIcon ToolbarPicture(const char* name) {
  QIcon icon;
  for (const char* size : {"16", "32"})
    icon.addFile(QStringLiteral(":/icons/toolbar/%1/%2.png").arg(QLatin1String(size), QLatin1String(name)));
  return icon;
}

void IdentifyProgram(QApplication& app) {
  app.setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("quenlo-rename"));
}

}  // namespace quenlo

#include <QAbstractItemView>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTreeView>
#include <QUrl>
#include <chrono>

#include "core/list/PathIntake.h"
#include "dialogs/FileNameText.h"
#include "dialogs/Interaction.h"
#include "dialogs/InterfaceLocale.h"
#include "dialogs/ProductInfo.h"

namespace quenlo {

namespace {

QMessageBox::Icon BoxIcon(Interaction::Icon icon) {
  switch (icon) {
    case Interaction::Icon::Information: return QMessageBox::Information;
    case Interaction::Icon::Warning: return QMessageBox::Warning;
    case Interaction::Icon::Critical: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// Texts hold file names, which may look like markup: always plain text.
int ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, title, text, buttons, owner);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(defaultButton);
  return box.exec();
}

// Qt's file model writes sizes and dates in the system's locale, so under an
// English LANG the Chinese dialog would show "13 bytes" and "12/17/26 9:46 AM".
// This proxy writes them in the interface's locale.
class InterfaceFormats : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    switch (index.column()) {
      case kSizeColumn:
        if (files->isDir(file)) break;  // a folder shows no size
        return InterfaceLocale().formattedDataSize(files->size(file));
      case kDateColumn: return InterfaceLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // The columns of Qt's file model: name, size, type, date modified.
  static constexpr int kSizeColumn = 1;
  static constexpr int kDateColumn = 3;
};

// What the program's file dialogs share: Qt's own dialog on every desktop,
// sizes and dates in the interface's locale, a size grip, and detail columns
// that fit their content. As Qt builds the dialog's widgets, it restores the
// state that the last file dialog of any Qt program saved in the user's
// settings (QtProject.conf), the columns' resize modes among it; on an empty
// home they are Qt's default, fixed widths. So the modes are set after that,
// and the columns the user hid stay hidden.
void SetUpFileDialog(QFileDialog& dialog, QFileDialog::FileMode mode) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // from here on the widgets exist, their state restored
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(mode);
  dialog.setProxyModel(new InterfaceFormats(&dialog));
  if (auto* details = dialog.findChild<QTreeView*>("treeView"))
    details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  dialog.setSizeGripEnabled(true);
  dialog.resize(dialog.sizeHint().expandedTo(QSize(680, 440)));
}

// A file-open dialog in which several files can be picked and in which the
// name of a file that does not exist yet can be typed. Qt's own multi-file
// mode refuses such a name, so the dialog runs in the any-file mode with
// multiple selection in its views and accepts every picked name itself. It
// opens in folder.
class PickFilesDialog : public QFileDialog {
 public:
  PickFilesDialog(QWidget* owner, const QString& folder) : QFileDialog(owner, QString(), folder) {
    SetUpFileDialog(*this, QFileDialog::AnyFile);
    for (const char* view : {"listView", "treeView"})
      if (auto* v = findChild<QAbstractItemView*>(view)) v->setSelectionMode(QAbstractItemView::ExtendedSelection);
  }

  QStringList Picked() const { return picked_; }

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.size() == 1 && QFileInfo(files.front()).isDir()) {
      QFileDialog::accept();  // opens the folder
      return;
    }
    picked_.clear();
    for (const QString& file : files) {
      const QFileInfo info(file);
      if (info.isDir()) continue;
      picked_.append(FileNameText(ResolveLink(QFile::encodeName(info.absoluteFilePath()).toStdString())));
    }
    if (!picked_.isEmpty()) QDialog::accept();
  }

 private:
  QStringList picked_;
};

}  // namespace

void ShowError(Interaction& ui, QWidget* owner, const std::exception& error) {
  ui.Message(owner, Interaction::Icon::Critical, kProductName, QString::fromUtf8(error.what()));
}

void RefuseInput(Interaction& ui, QWidget& control, const QString& text) {
  ui.Message(control.window(), Interaction::Icon::Warning, QStringLiteral("提示"), text);
  control.setFocus();
}

void QtInteraction::Message(QWidget* owner, Icon icon, const QString& title, const QString& text) {
  ShowBox(owner, BoxIcon(icon), title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtInteraction::Ask(QWidget* owner, const QString& title, const QString& text) {
  return ShowBox(owner, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
         QMessageBox::Yes;
}

QStringList QtInteraction::PickFiles(QWidget* owner) {
  PickFilesDialog dialog(owner, pickFolder_.isEmpty() ? QDir::homePath() : pickFolder_);
  if (dialog.exec() != QDialog::Accepted) return {};
  pickFolder_ = dialog.directory().absolutePath();
  return dialog.Picked();
}

// Like the file-open dialog, showing folders only; hidden ones can be shown
// from its context menu.
QString QtInteraction::PickFolder(QWidget* owner, const QString& start) {
  QFileDialog dialog(owner, QString(), start.isEmpty() ? QDir::homePath() : start);
  SetUpFileDialog(dialog, QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString QtInteraction::PickOpenFile(QWidget* owner, const QString& caption, const QStringList& filters) {
  QFileDialog dialog(owner, caption, pickFolder_.isEmpty() ? QDir::homePath() : pickFolder_);
  SetUpFileDialog(dialog, QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  pickFolder_ = dialog.directory().absolutePath();
  return dialog.selectedFiles().front();
}

QString QtInteraction::PickSaveFile(QWidget* owner, const QString& caption, const QStringList& filters) {
  QFileDialog dialog(owner, caption, pickFolder_.isEmpty() ? QDir::homePath() : pickFolder_);
  SetUpFileDialog(dialog, QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  // The extension of a filter is that of its first pattern: "*.csv" in "表格 (*.csv)".
  const auto takeSuffix = [&dialog](const QString& filter) {
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    if (star >= 0) dialog.setDefaultSuffix(filter.mid(star + 2).section(QRegularExpression("[ )]"), 0, 0));
  };
  if (!filters.isEmpty()) takeSuffix(filters.front());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, takeSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  pickFolder_ = dialog.directory().absolutePath();
  return dialog.selectedFiles().front();
}

int QtInteraction::Run(QDialog& dialog) { return dialog.exec(); }

void QtInteraction::ShowInFileManager(const QString& folder, const QString& file) {
  const QUrl folderUrl = QUrl::fromLocalFile(folder);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (file.isEmpty() || !bus.isConnected()) {
    QDesktopServices::openUrl(folderUrl);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
  // Asynchronous, so a file manager that is slow to start never blocks the window.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folderUrl](QDBusPendingCallWatcher* w) {
    if (w->isError()) QDesktopServices::openUrl(folderUrl);
    w->deleteLater();
  });
}

void QtInteraction::OpenUrl(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

void QtInteraction::Repaint(QWidget& widget) { widget.repaint(); }

qint64 QtInteraction::SteadyClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace quenlo

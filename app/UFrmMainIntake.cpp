// The main window's intake of paths: named on the command line at start,
// dropped onto the list from a file manager, or a folder chosen to add. All
// go through one core intake that reads names as bytes.
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>

#include "app/UFrmMain.h"
#include "core/list/PathIntake.h"
#include "dialogs/FileNameText.h"
#include "dialogs/Interaction.h"
#include "dialogs/UFrmAddFolder.h"
#include "dialogs/WorkFeedback.h"

namespace quenlo {

namespace {

// The paths that added nothing, each on its own line with why after it: the
// first ten, then how many there were in all.
QString RefusedPathsText(const std::vector<RefusedPath>& refused) {
  constexpr std::size_t kShown = 10;
  QString text = QStringLiteral("以下路径没有添加：");
  for (std::size_t i = 0; i < refused.size() && i < kShown; ++i)
    text += "\n" + FileNameText(refused[i].Path) +
            QStringLiteral("（%1）").arg(QString::fromStdString(RefusalReason(refused[i])));
  if (refused.size() > kShown) text += QStringLiteral("\n等 %1 个").arg(refused.size());
  return text;
}

// The local paths a drag carries, read from the raw bytes of its file list so
// that names that are no valid UTF-8 arrive unchanged.
std::vector<std::string> DraggedPaths(const QMimeData& data) {
  const QString kUriList = QStringLiteral("text/uri-list");
  if (!data.hasFormat(kUriList)) return {};
  const QByteArray bytes = data.data(kUriList);
  return LocalPathsOfUriList(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LvFiles->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: LvFilesDragOver(static_cast<QDragMoveEvent*>(event)); return true;
      case QEvent::Drop: LvFilesDragDrop(static_cast<QDropEvent*>(event)); return true;
      case QEvent::Leave:
        hoveredRow_ = -1;
        ShowRowReason(-1);
        break;
      default: break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::AddHandedOverPaths(const std::vector<std::string>& paths, const std::string& currentFolder,
                                  const FolderOptions& options) {
  RunCommand([&] { TakeIn(paths, currentFolder, options); });
}

void TFrmMain::MenuFile_AddFolderClick() {
  TFrmAddFolder dialog(ui_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  TakeIn({dialog.Folder}, {}, dialog.Options);
}

void TFrmMain::TakeIn(const std::vector<std::string>& paths, const std::string& currentFolder,
                      const FolderOptions& options) {
  std::vector<RefusedPath> refused;
  {
    const BusyCursor busy;  // a tree of many files takes a moment to list
    ReshapeList([&] { refused = TakeInPaths(list_, paths, currentFolder, options); });
  }
  RefreshStatusBar();
  if (!refused.empty())
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), RefusedPathsText(refused));
}

// The list only takes the paths in; the files stay where they are, so the
// drop is a copy for the side that started the drag, never a move.
void TFrmMain::LvFilesDragOver(QDragMoveEvent* event) {
  if ((event->possibleActions() & Qt::CopyAction) && !DraggedPaths(*event->mimeData()).empty()) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void TFrmMain::LvFilesDragDrop(QDropEvent* event) {
  const std::vector<std::string> paths = DraggedPaths(*event->mimeData());
  if (paths.empty() || !(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  AddHandedOverPaths(paths, {});
}

}  // namespace quenlo

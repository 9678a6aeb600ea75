#include "app/RenameListModel.h"

#include <QBrush>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QPalette>
#include <array>

#include "core/list/FailureReason.h"
#include "dialogs/FileNameText.h"

namespace quenlo {

namespace {
const std::array<QString, kColumnCount> kCaptions = {QStringLiteral("原文件名"), QStringLiteral("原扩展名"),
                                                     QStringLiteral("新文件名"), QStringLiteral("新扩展名"),
                                                     QStringLiteral("执行状态"), QStringLiteral("位置")};

// A red that reads on the palette's background, light or dark.
QColor ConflictColor() {
  return QGuiApplication::palette().color(QPalette::Base).lightness() < 128 ? QColor(255, 110, 110) : QColor(200, 0, 0);
}
}  // namespace

// The folder icon of the desktop's theme, as the file dialog shows it.
RenameListModel::RenameListModel(RenameList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), folderIcon_(QFileIconProvider().icon(QFileIconProvider::Folder)) {}

int RenameListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.Count());
}

int RenameListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kColumnCount);
}

QVariant RenameListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto pos = static_cast<std::size_t>(index.row());
  const auto column = static_cast<Column>(index.column());
  switch (role) {
    case Qt::DisplayRole: return FileNameText(EntryField(list_.EntryAt(pos), column));
    case Qt::DecorationRole:
      if (column != Column::OldName || !list_.EntryAt(pos).IsFolder) return {};
      return folderIcon_;
    case Qt::ForegroundRole:
    case Qt::AccessibleDescriptionRole:
      // The marked cells: the planned name of a row that would fail.
      if (column != Column::NewName && column != Column::NewExt) return {};
      if (conflicts_.At(list_, pos).kind == ConflictKind::None) return {};
      if (role == Qt::AccessibleDescriptionRole) return Reasons(pos).join(QStringLiteral("；"));
      return QBrush(ConflictColor());
    case Qt::ToolTipRole: {
      const QStringList reasons = Reasons(pos);
      return reasons.isEmpty() ? QVariant() : reasons.join('\n');
    }
    default: return {};
  }
}

// Why the last run failed, then why the next one would; each reason once.
QStringList RenameListModel::Reasons(std::size_t pos) const {
  QStringList lines;
  if (const std::string failure = FailureReason(list_.EntryAt(pos)); !failure.empty())
    lines << QString::fromStdString(failure);
  const Conflict conflict = conflicts_.At(list_, pos);
  if (conflict.kind != ConflictKind::None) {
    const QString reason = QString::fromStdString(ConflictReason(conflict, OtherName(conflict)));
    if (!lines.contains(reason)) lines << reason;
  }
  return lines;
}

QString RenameListModel::Reason(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  return Reasons(static_cast<std::size_t>(row)).join(QStringLiteral("；"));
}

// The other entry of a conflict by its old name with its extension, as the
// list shows names, so that the user can find it.
std::string RenameListModel::OtherName(const Conflict& conflict) const {
  if (conflict.kind != ConflictKind::SameNewPath && conflict.kind != ConflictKind::ListedFile) return {};
  const RenameEntry& other = list_.EntryAt(conflict.row);
  return FileNameText(other.OldName + other.OldExt).toStdString();
}

QVariant RenameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(kColumnCount))
    return {};
  return kCaptions[static_cast<std::size_t>(section)];
}

Qt::ItemFlags RenameListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

// Beyond this many rows whose planned path only the disk can clear, the
// count waits for the rows to be looked at: asking the disk for a million
// names at every change would hold the window up for seconds.
constexpr std::size_t kCountedDiskLooks = 100000;

void RenameListModel::Recheck() {
  conflicts_.Recheck(list_);
  conflictCount_ = conflicts_.CountConflicts(list_, kCountedDiskLooks);
}

void RenameListModel::FieldsChanged() {
  Recheck();
  if (list_.Count() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                   {Qt::DisplayRole, Qt::ForegroundRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

void RenameListModel::EndReshape() {
  Recheck();
  endResetModel();
}

}  // namespace quenlo

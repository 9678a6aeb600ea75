#include "RenameListModel.h"

#include <array>

namespace quenlo {

namespace {
const std::array<QString, kColumnCount> kCaptions = {
    QStringLiteral("原文件名"), QStringLiteral("原扩展名"), QStringLiteral("新文件名"),
    QStringLiteral("新扩展名"), QStringLiteral("执行状态"), QStringLiteral("位置")};
}

RenameListModel::RenameListModel(RenameList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

int RenameListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.Count());
}

int RenameListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kColumnCount);
}

QVariant RenameListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const std::string& field =
      EntryField(list_.EntryAt(static_cast<std::size_t>(index.row())), static_cast<Column>(index.column()));
  return QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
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

void RenameListModel::FieldsChanged() {
  if (list_.Count() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

}  // namespace quenlo

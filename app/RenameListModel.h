#pragma once

#include <QAbstractTableModel>

#include "RenameList.h"

namespace quenlo {

// Shows the rename list itself in a view: there is no second copy of the data.
// Every change reaches the view as one notification, whatever its size.
class RenameListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit RenameListModel(RenameList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // After fields of entries were rewritten in place.
  void FieldsChanged();
  // Around a change of which entries the list holds, or of their order.
  void BeginReshape() { beginResetModel(); }
  void EndReshape() { endResetModel(); }

 private:
  RenameList& list_;
};

}  // namespace quenlo

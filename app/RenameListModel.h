#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include "core/list/PlanConflicts.h"
#include "core/list/RenameList.h"

namespace quenlo {

// Shows the rename list itself in a view: there is no second copy of the data.
// Every change reaches the view as one notification, whatever its size.
//
// A folder's entry shows a folder icon beside its name. The planned names of
// an entry whose rename would fail are drawn in red, and
// a row tells in its tooltip why it would fail, or why it failed in the last
// run. The conflicts are checked again at every change the model hears of.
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
  void EndReshape();

 private:
  QString ToolTip(std::size_t pos) const;
  std::string OtherName(const Conflict& conflict) const;

  RenameList& list_;
  const QIcon folderIcon_;  // beside a folder's name
  // Filled by every change; the rows' looks at the disk are kept as the
  // view asks for them.
  mutable PlanConflicts conflicts_;
};

}  // namespace quenlo

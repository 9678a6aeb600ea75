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
// a row tells in its tooltip, and its marked cells in their accessible
// description, why it would fail, or why it failed in the last run. The
// conflicts are checked and counted again at every change the model hears of.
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

  // How many planned names clash, as of the last change.
  PlanConflicts::Count Conflicts() const { return conflictCount_; }
  // Why the row would fail, or failed in the last run, on one line; empty
  // when it would not.
  QString Reason(int row) const;

 private:
  QStringList Reasons(std::size_t pos) const;
  void Recheck();
  std::string OtherName(const Conflict& conflict) const;

  RenameList& list_;
  const QIcon folderIcon_;  // beside a folder's name
  // Filled by every change; the rows' looks at the disk are kept as the
  // view asks for them.
  mutable PlanConflicts conflicts_;
  PlanConflicts::Count conflictCount_;
};

}  // namespace quenlo

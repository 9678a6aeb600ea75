#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "core/run/Undo.h"

class QComboBox;
class QLabel;
class QTableView;

namespace quenlo {

class Interaction;
class StatusProgress;
class UndoRowsModel;

// Offers the logged runs by their time, shows what a chosen run did, and
// deletes its log or undoes it file by file.
class TFrmHistory : public QDialog {
  Q_OBJECT

 public:
  // progress, when given, shows how far an undo has come.
  TFrmHistory(Interaction& ui, std::string appFolder, QWidget* parent = nullptr, StatusProgress* progress = nullptr);
  ~TFrmHistory() override;

 public slots:
  void FormCreate();
  void CmbFileNamesChange();
  void BtnDelClick();
  void BtnReturnClick();

 private:
  // The chosen time as the exact bytes of its stamp, so that a stamp that ends
  // in a blank chooses its own log; empty when none is chosen.
  std::string ChosenStamp() const;
  // Checks that a time is chosen and asks the question; false to stop.
  bool ConfirmFor(const QString& question);
  template <class Change>
  void ChangeRows(Change&& change);
  // Tells under the list how many files the chosen run renamed, and where.
  void ShowSummary();

  Interaction& ui_;
  const std::string appFolder_;
  StatusProgress* const progress_;
  std::optional<UndoLog> rows_;  // the chosen time's log
  UndoRowsModel* model_;
  QComboBox* CmbFileNames;
  QTableView* LvFiles;
  QLabel* LblStatus;
};

}  // namespace quenlo

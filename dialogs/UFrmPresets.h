#pragma once

#include <QDialog>
#include <string>

class QListWidget;
class QPushButton;

namespace quenlo {

class Interaction;
class PresetStore;

// 管理方案: the saved 方案, each with its steps in words. The user renames,
// deletes (asked first), moves a step up or down, removes a step, exports a
// 方案 to a file and imports one. Each change is saved at once; a 方案 that
// cannot be used is listed with the reason in place of its steps.
class TFrmPresets : public QDialog {
  Q_OBJECT

 public:
  TFrmPresets(Interaction& ui, const PresetStore& store, QWidget* parent = nullptr);

  // Whether any 方案 was saved, renamed, deleted or imported.
  bool Changed() const { return changed_; }

 private:
  void FillPresets(const std::string& current);
  void ShowSteps();
  // The name of the 方案 chosen in the list; empty when none is.
  std::string Chosen() const;
  void RenameChosen();
  void DeleteChosen();
  // Moves the chosen step by offset (-1 up, 1 down), or removes it (0).
  void ChangeStep(int offset);
  void ExportChosen();
  void Import();
  // Runs a change of the saved 方案; a failure of the disk is shown.
  void Save(const std::function<void()>& change);

  Interaction& ui_;
  const PresetStore& store_;
  bool changed_ = false;
  QListWidget* LstPresets;
  QListWidget* LstSteps;
  QPushButton* BtnRename;
  QPushButton* BtnDelete;
  QPushButton* BtnUp;
  QPushButton* BtnDown;
  QPushButton* BtnRemoveStep;
  QPushButton* BtnExport;
};

}  // namespace quenlo

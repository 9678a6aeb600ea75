#pragma once

#include <string>

#include "dialogs/RuleDialog.h"

class QLineEdit;

namespace quenlo {

class Interaction;

// "手动修改": the full new file name of one entry, typed by the user.
class TFrmEdit : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmEdit(Interaction& ui, QWidget* parent = nullptr);

  // Set before the dialog is shown: the entry's old name with its extension,
  // shown read-only, and its planned name with its extension, to be edited.
  std::string OldFileName;
  // Set before the dialog is shown too: how many of the planned name's last
  // bytes are its extension. The dialog opens with the name selected without
  // them, so that typing a new name keeps the extension.
  std::size_t NewExtSize = 0;
  // Once the dialog closed with OK: the typed name without codes 0 to 32 at
  // either end; a file name (no "/", not "." or "..").
  std::string NewFileName;

 public slots:
  void FormShow();
  void BtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Interaction& ui_;
  QLineEdit* TxtOld;
  QLineEdit* TxtNew;
};

}  // namespace quenlo

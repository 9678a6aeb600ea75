#pragma once

#include "core/rules/AffixRules.h"
#include "dialogs/RuleDialog.h"

class QLineEdit;

namespace quenlo {

class Interaction;

// Asks for the extension that every planned name gets.
class TFrmNewExt : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmNewExt(Interaction& ui, QWidget* parent = nullptr);

  // The extension exactly as typed (0 to 50 characters, no "/"), valid once
  // 确定 read it.
  NewExtOptions Options;

 public slots:
  void FormCreate();
  void BtnOKClick();

 private:
  Interaction& ui_;
  QLineEdit* TxtExt;
};

}  // namespace quenlo

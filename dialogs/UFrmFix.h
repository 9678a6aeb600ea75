#pragma once

#include "core/rules/AffixRules.h"
#include "dialogs/RuleDialog.h"

class QLineEdit;

namespace quenlo {

class Interaction;

// Asks for a prefix and a suffix for the planned names.
class TFrmFix : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmFix(Interaction& ui, QWidget* parent = nullptr);

  // The options, valid once 确定 read them; both texts trimmed, either may be
  // empty, neither holds "/".
  PrefixSuffixOptions Options;

 public slots:
  void BtnOKClick();

 private:
  Interaction& ui_;
  QLineEdit* TxtPrefix;
  QLineEdit* TxtSuffix;
};

}  // namespace quenlo

#pragma once

#include "core/rules/NumberPadding.h"
#include "dialogs/RuleDialog.h"

class QLineEdit;
class QRadioButton;

namespace quenlo {

class Interaction;

// "数字补零": how many digits the numbers in the names get, and which numbers.
class TFrmPadNumbers : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmPadNumbers(Interaction& ui, QWidget* parent = nullptr);

  // Valid once 确定 read them.
  NumberPaddingOptions Options;

 public slots:
  void BtnOKClick();

 private:
  Interaction& ui_;
  QLineEdit* TxtDigits;
  QRadioButton* RBtnFirst;
  QRadioButton* RBtnLast;
  QRadioButton* RBtnAll;
};

}  // namespace quenlo

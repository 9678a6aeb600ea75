#pragma once

#include "core/rules/LetterCase.h"
#include "dialogs/RuleDialog.h"

class QRadioButton;

namespace quenlo {

class Interaction;

// "字符大小写": upper or lower case for every planned name.
class TFrmCapital : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmCapital(Interaction& ui, QWidget* parent = nullptr);

  LetterCaseOptions Options;  // valid once 确定 read it

 public slots:
  void BtnOKClick();

 private:
  QRadioButton* RBtnUpper;
  QRadioButton* RBtnLower;
};

}  // namespace quenlo

#pragma once

#include "core/rules/Numbering.h"
#include "dialogs/RuleDialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quenlo {

class Interaction;

// Asks for the numbering rule's name shape, first number, digit count and step.
class TFrmNum : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmNum(Interaction& ui, QWidget* parent = nullptr);

  // The options, valid once 确定 read them. The texts are as typed; the chosen
  // mode's text holds no "/".
  NumberingOptions Options;

 public slots:
  void FormCreate();
  void BtnOKClick();

 private:
  Interaction& ui_;
  QRadioButton* RBtnM1;
  QRadioButton* RBtnM2;
  QRadioButton* RBtnM3;
  QRadioButton* RBtnM4;
  QLineEdit* TxtFileName1;
  QLineEdit* TxtFileName2;
  QLineEdit* TxtNumStart;
  QComboBox* CmbNumBit;
  QLineEdit* TxtNumInc;
};

}  // namespace quenlo

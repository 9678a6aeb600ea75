#pragma once

#include <QDialog>
#include <cstddef>

#include "core/rules/NumberPadding.h"

class QLineEdit;
class QRadioButton;

namespace quenlo {

class Interaction;

// "数字补零": how many digits the numbers in the names get, and which numbers.
class TFrmPadNumbers : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmPadNumbers(Interaction& ui, QWidget* parent = nullptr);

  // Valid once the dialog closed with OK.
  std::size_t Digits = 3;
  PaddedNumbers Which = PaddedNumbers::Last;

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

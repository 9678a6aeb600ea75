#pragma once

#include <QDialog>

class QRadioButton;

namespace quenlo {

class Interaction;

// "字符大小写": upper or lower case for every planned name. ToUpper is valid
// once the dialog closed with OK.
class TFrmCapital : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmCapital(Interaction& ui, QWidget* parent = nullptr);

  bool ToUpper = false;  // true: upper case, false: lower case

 public slots:
  void BtnOKClick();

 private:
  QRadioButton* RBtnUpper;
  QRadioButton* RBtnLower;
};

}  // namespace quenlo

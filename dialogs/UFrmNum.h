#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quenlo {

class Interaction;

// Asks for the numbering rule's name shape, first number, digit count and step.
class TFrmNum : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmNum(Interaction& ui, QWidget* parent = nullptr);

  // The parameters, valid once the dialog closed with OK.
  std::int32_t NumStart = 1;
  std::int32_t NumBit = 1;   // 1 to 20, used by mode 1 only
  std::int32_t NumInc = 1;   // never 0
  std::string FileName1;     // as typed: the text before the number in mode 1 (no "/" then)
  std::string FileName2;     // as typed: the text after the number in mode 3 (no "/" then)
  std::int32_t NumMode = 1;  // 1 to 4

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

#pragma once

#include <QDialog>

#include "core/rules/ChineseConversion.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace quenlo {

class Interaction;

// "中文转换": one conversion of the Chinese in the planned names, with its
// options. It opens with the choices it is given (the last ones taken while
// the program runs); Choice holds the new ones once it closed with OK.
class TFrmChinese : public QDialog {
  Q_OBJECT

 public:
  TFrmChinese(Interaction& ui, const ChineseChoice& last, QWidget* parent = nullptr);

  ChineseChoice Choice;

 public slots:
  void BtnOKClick();

 private:
  void ShowChoice(const ChineseChoice& choice);

  QRadioButton* RBtnToSimplified;
  QComboBox* CmbSimplifiedFrom;
  QRadioButton* RBtnToTraditional;
  QComboBox* CmbTraditionalTo;
  QRadioButton* RBtnPinyin;
  QComboBox* CmbTone;
  QComboBox* CmbSeparator;
  QCheckBox* ChbCapitalize;
  QCheckBox* ChbInitials;
  QCheckBox* ChbAsciiOnly;
  QRadioButton* RBtnHalfWidth;
  QCheckBox* ChbPunctuation;
};

}  // namespace quenlo

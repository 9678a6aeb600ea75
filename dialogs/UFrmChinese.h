#pragma once

#include "core/rules/ChineseConversion.h"
#include "dialogs/RuleDialog.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace quenlo {

class Interaction;

// "中文转换": one conversion of the Chinese in the planned names, with its
// options. It opens with the choices it is given (the last ones taken while
// the program runs); Options holds the new ones once 确定 read them.
class TFrmChinese : public RuleDialog {
  Q_OBJECT

 public:
  TFrmChinese(Interaction& ui, const ChineseConversionOptions& last, QWidget* parent = nullptr);

  ChineseConversionOptions Options;

 public slots:
  void BtnOKClick();

 private:
  void ShowChoice(const ChineseConversionOptions& choice);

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

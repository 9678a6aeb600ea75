#pragma once

#include "core/rules/DateTimeNaming.h"
#include "dialogs/RuleDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace quenlo {

class Interaction;

// "日期时间命名": where the time comes from, its format, where it goes in the
// name, and whether entries of one time are numbered.
class TFrmDateTime : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmDateTime(Interaction& ui, QWidget* parent = nullptr);

  // The options, valid once 确定 read them; the format as typed, never empty,
  // without "/".
  DateTimeOptions Options;

 public slots:
  void BtnOKClick();
  // Shows the format on the current time under the drop-down list.
  void CmbFormatChange();

 private:
  Interaction& ui_;
  QRadioButton* RBtnTaken;
  QComboBox* CmbNoTakenTime;
  QRadioButton* RBtnModified;
  QComboBox* CmbFormat;
  QLabel* TxtPreview;
  QRadioButton* RBtnReplace;
  QRadioButton* RBtnBefore;
  QRadioButton* RBtnAfter;
  QCheckBox* ChbNumberSame;
};

}  // namespace quenlo

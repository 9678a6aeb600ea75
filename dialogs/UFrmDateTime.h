#pragma once

#include <QDialog>
#include <string>

#include "core/rules/DateTimeNaming.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace quenlo {

class Interaction;

// "日期时间命名": where the time comes from, its format, where it goes in the
// name, and whether entries of one time are numbered. The fields are valid
// once the dialog closed with OK.
class TFrmDateTime : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmDateTime(Interaction& ui, QWidget* parent = nullptr);

  TimeSource Source = TimeSource::Taken;
  TakenFallback Fallback = TakenFallback::NameThenModified;  // for files without a time taken
  std::string Format = "yyyyMMdd_HHmmss";                    // as typed, never empty, without "/"
  TimePlacement Placement = TimePlacement::Replace;
  bool NumberSameTimes = true;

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

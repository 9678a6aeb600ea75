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
  // list: the files to be named. OK with the taken time asks which kinds of
  // them this system cannot read the taken time of (KindsWithoutReader);
  // while there are any, it says which and keeps the dialog open.
  // isoMediaReadable: whether the system's photo reader takes the ISO media
  // family, which the dialog asks the core (IsoMediaReadable) unless given.
  TFrmDateTime(Interaction& ui, const RenameList& list, QWidget* parent = nullptr);
  TFrmDateTime(Interaction& ui, const RenameList& list, bool isoMediaReadable, QWidget* parent = nullptr);

  // The options, valid once 确定 read them; the format as typed, never empty,
  // without "/".
  DateTimeOptions Options;

 public slots:
  void BtnOKClick();
  // Shows the format on the current time under the drop-down list.
  void CmbFormatChange();

 private:
  Interaction& ui_;
  const RenameList& list_;
  const bool isoMediaReadable_;
  QRadioButton* RBtnTaken;
  QRadioButton* RBtnModified;
  QComboBox* CmbFormat;
  QLabel* TxtPreview;
  QRadioButton* RBtnReplace;
  QRadioButton* RBtnBefore;
  QRadioButton* RBtnAfter;
  QCheckBox* ChbNumberSame;
};

}  // namespace quenlo

#pragma once

#include "core/rules/Replacement.h"
#include "dialogs/RuleDialog.h"

class QCheckBox;
class QLineEdit;

namespace quenlo {

class Interaction;

// "字符替换": collects the search text, the replacement, whether letter case
// is ignored and whether the search text is a regular expression.
class TFrmReplace : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmReplace(Interaction& ui, QWidget* parent = nullptr);

  // The options, valid once 确定 read them: the replacement never holds "/",
  // and IgnoreCase is the check box's state itself. UseRegex is set by the
  // caller before the dialog shows (the choice of the last OK). A regular
  // expression and its replacement are only accepted when both can be used.
  ReplaceOptions Options;

 public slots:
  void FormShow();
  void BtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Interaction& ui_;
  QLineEdit* TxtOld;
  QLineEdit* TxtNew;
  QCheckBox* ChbIgnoreCase;
  QCheckBox* ChbRegex;
};

}  // namespace quenlo

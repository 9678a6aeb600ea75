#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;

namespace quenlo {

class Interaction;

// "字符替换": collects the search text, the replacement, whether letter case
// is ignored and whether the search text is a regular expression. The fields
// are valid once the dialog closed with OK.
class TFrmReplace : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmReplace(Interaction& ui, QWidget* parent = nullptr);

  std::string OldText;     // as typed: not trimmed, may be empty
  std::string NewText;     // as typed: not trimmed, may be empty; never holds "/"
  bool IgnoreCase = true;  // the check box's state itself
  // Set by the caller before the dialog shows (the choice of the last OK),
  // and the check box's state after OK. A regular expression and its
  // replacement are only accepted when both can be used.
  bool UseRegex = false;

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

#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;

namespace quenlo {

class Interaction;

// "字符替换": collects the search text, the replacement and whether letter case
// is ignored. The fields are valid once the dialog closed with OK.
class TFrmReplace : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmReplace(Interaction& ui, QWidget* parent = nullptr);

  std::string OldText;     // as typed: not trimmed, may be empty
  std::string NewText;     // as typed: not trimmed, may be empty; never holds "/"
  bool IgnoreCase = true;  // the check box's state itself

 public slots:
  void BtnOKClick();

 private:
  Interaction& ui_;
  QLineEdit* TxtOld;
  QLineEdit* TxtNew;
  QCheckBox* ChbIgnoreCase;
};

}  // namespace quenlo

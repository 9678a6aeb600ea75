#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace quenlo {

class Interaction;

// Asks for a prefix and a suffix for the planned names.
class TFrmFix : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmFix(Interaction& ui, QWidget* parent = nullptr);

  // The parameters, valid once the dialog closed with OK; both trimmed, either
  // may be empty, neither holds "/".
  std::string Prefix;
  std::string Suffix;

 public slots:
  void BtnOKClick();

 private:
  Interaction& ui_;
  QLineEdit* TxtPrefix;
  QLineEdit* TxtSuffix;
};

}  // namespace quenlo

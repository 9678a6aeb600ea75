#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace quenlo {

class Interaction;

// Asks for the extension that every planned name gets.
class TFrmNewExt : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmNewExt(Interaction& ui, QWidget* parent = nullptr);

  // The extension exactly as typed (0 to 50 characters, no "/"), valid once
  // the dialog closed with OK.
  std::string Ext;

 public slots:
  void FormCreate();
  void BtnOKClick();

 private:
  Interaction& ui_;
  QLineEdit* TxtExt;
};

}  // namespace quenlo

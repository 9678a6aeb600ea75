#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QShowEvent;

namespace quenlo {

class Interaction;

// Lets the user pick the one old extension whose entries the list keeps.
class TFrmFilter : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmFilter(Interaction& ui, QWidget* parent = nullptr);

  // The extensions to offer, set by the caller before the dialog is shown;
  // the dialog only reads them.
  const std::vector<std::string>* Exts = nullptr;
  // On OK: the chosen extension, as the file system's bytes.
  std::string ChosenExt;

 public slots:
  void FormShow();
  void BtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QComboBox* CmbExts;
};

}  // namespace quenlo

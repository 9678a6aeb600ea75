#pragma once

#include <QDialog>

class QEvent;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace quenlo {

class Interaction;

// The about box: product, author, contact number and a link to the home page.
class TFrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAbout(Interaction& ui, QWidget* parent = nullptr);

 public slots:
  void TxtHomePageClick();
  void BtnOKClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Interaction& ui_;
  QLabel* TxtHomePage;
  QPushButton* BtnOK;
};

}  // namespace quenlo

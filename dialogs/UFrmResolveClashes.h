#pragma once

#include <QDialog>

#include "core/rules/ClashResolution.h"

class QRadioButton;

namespace quenlo {

// "解决重名": the form of the number that clashing names get.
class TFrmResolveClashes : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmResolveClashes(QWidget* parent = nullptr);

  // Valid once the dialog closed with OK.
  ClashSuffix Suffix = ClashSuffix::Underscore;

 public slots:
  void BtnOKClick();

 private:
  QRadioButton* RBtnForms[4];  // in the order of ClashSuffix
};

}  // namespace quenlo

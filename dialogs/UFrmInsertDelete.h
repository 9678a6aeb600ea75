#pragma once

#include <QDialog>

#include "core/rules/InsertDelete.h"

class QLineEdit;
class QRadioButton;

namespace quenlo {

class Interaction;

// "插入或删除字符": asks whether to insert text or delete characters, and at
// which position, counted from the start or from the end of the name.
class TFrmInsertDelete : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmInsertDelete(Interaction& ui, QWidget* parent = nullptr);

  // The edit, valid once the dialog closed with OK. The text is taken as
  // typed; the count matters for deleting only.
  CharacterEdit Edit;

 public slots:
  void BtnOKClick();

 private:
  Interaction& ui_;
  QRadioButton* RBtnInsert;
  QRadioButton* RBtnDelete;
  QLineEdit* TxtInsert;
  QLineEdit* TxtCount;
  QLineEdit* TxtPosition;
  QRadioButton* RBtnFromStart;
  QRadioButton* RBtnFromEnd;
};

}  // namespace quenlo

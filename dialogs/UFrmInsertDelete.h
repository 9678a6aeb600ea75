#pragma once

#include "core/rules/InsertDelete.h"
#include "dialogs/RuleDialog.h"

class QLineEdit;
class QRadioButton;

namespace quenlo {

class Interaction;

// "插入或删除字符": asks whether to insert text or delete characters, and at
// which position, counted from the start or from the end of the name.
class TFrmInsertDelete : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmInsertDelete(Interaction& ui, QWidget* parent = nullptr);

  // The edit, valid once 确定 read it. The text is taken as typed; the count
  // matters for deleting only.
  InsertDeleteOptions Options;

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

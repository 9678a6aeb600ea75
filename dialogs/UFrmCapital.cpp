#include "UFrmCapital.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "DialogFrame.h"

namespace quenlo {

TFrmCapital::TFrmCapital(Interaction&, QWidget* parent) : QDialog(parent) {
  SetUpDialogFrame(*this, QStringLiteral("字符大小写"));
  auto* GroupBox1 = new QGroupBox(QStringLiteral("修改方式"), this);
  GroupBox1->setObjectName("GroupBox1");
  // Two radio buttons of one group box: exactly one of them is checked.
  RBtnUpper = new QRadioButton(QStringLiteral("全部字符转换成大写"), GroupBox1);
  RBtnUpper->setObjectName("RBtnUpper");
  RBtnUpper->setChecked(true);
  RBtnLower = new QRadioButton(QStringLiteral("全部字符转换成小写"), GroupBox1);
  RBtnLower->setObjectName("RBtnLower");
  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmCapital::BtnOKClick);

  PlaceControls(*this, {357, 187},
                {{GroupBox1, {16, 20, 325, 105}},
                 {RBtnUpper, {35, 34, 200, 17}},
                 {RBtnLower, {35, 66, 200, 17}},
                 {buttons.ok, {176, 144, 75, 25}},
                 {buttons.cancel, {264, 144, 75, 25}}});
  SetTabOrder({RBtnUpper, RBtnLower, buttons.ok, buttons.cancel});
}

void TFrmCapital::BtnOKClick() {
  ToUpper = RBtnUpper->isChecked();
  accept();
}

}  // namespace quenlo

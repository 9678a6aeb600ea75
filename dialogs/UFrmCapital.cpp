/*
 * Builds the letter-case rule dialog with one group of two radio buttons, upper case checked at
 * the start; 确定 stores the choice in Options and then hands over to AcceptOptions.
 */
#include "dialogs/UFrmCapital.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/DialogFrame.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

TFrmCapital::TFrmCapital(Interaction&, QWidget* parent) : RuleDialog(parent) {
  SetUpDialogFrame(*this, QStringLiteral("字符大小写"));
  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("修改方式"));
  // Two radio buttons of one group box: exactly one of them is checked.
  RBtnUpper = NamedControl<QRadioButton>(GroupBox1, "RBtnUpper", QStringLiteral("全部字符转换成大写"));
  RBtnUpper->setChecked(true);
  RBtnLower = NamedControl<QRadioButton>(GroupBox1, "RBtnLower", QStringLiteral("全部字符转换成小写"));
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
  // Lower case is the only other choice, so false here means lower case; it is stored before
  // AcceptOptions so the work reads the new choice.
  Options.ToUpper = RBtnUpper->isChecked();
  AcceptOptions();
}

}  // namespace quenlo

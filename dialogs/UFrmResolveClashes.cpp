/*
 * Builds the 解决重名 dialog: four radio buttons, one for each ClashSuffix value from 0 to 3, each
 * labelled with the name that ClashSuffixText gives for number 1, such as "名称" plus the suffix
 * plus ".jpg". OK copies the index of the checked button into Suffix and accepts.
 */
#include "dialogs/UFrmResolveClashes.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/DialogFrame.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

TFrmResolveClashes::TFrmResolveClashes(QWidget* parent) : QDialog(parent) {
  SetUpDialogFrame(*this, QStringLiteral("解决重名"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("编号格式"));
  const char* const names[] = {"RBtnUnderscore", "RBtnParenthesized", "RBtnHyphen", "RBtnFullWidth"};
  // The loop index doubles as the ClashSuffix value, so names, RBtnForms and the enum must keep
  // the same order.
  for (int i = 0; i < 4; ++i) {
    const QString example =
        QStringLiteral("名称") + QString::fromStdString(ClashSuffixText(static_cast<ClashSuffix>(i), 1)) + ".jpg";
    RBtnForms[i] = NamedControl<QRadioButton>(GroupBox1, names[i], example);
  }
  // Radio buttons that share GroupBox1 are exclusive, and checking the first means one is always
  // checked, so OK always finds a choice.
  RBtnForms[0]->setChecked(true);
  auto* StaticText1 = NamedControl<QLabel>(
      GroupBox1, "StaticText1", QStringLiteral("每个重名的文件加上使名称不再重复的最小编号，放在扩展名之前。"));
  StaticText1->setWordWrap(true);
  SetTextColor(*StaticText1, QColor(128, 128, 128));

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmResolveClashes::BtnOKClick);

  PlaceControls(*this, {357, 200},
                {{GroupBox1, {16, 20, 325, 125}},
                 {RBtnForms[0], {24, 28, 130, 17}},
                 {RBtnForms[1], {170, 28, 130, 17}},
                 {RBtnForms[2], {24, 56, 130, 17}},
                 {RBtnForms[3], {170, 56, 130, 17}},
                 {StaticText1, {24, 84, 285, 34}},
                 {buttons.ok, {176, 160, 75, 25}},
                 {buttons.cancel, {264, 160, 75, 25}}});
  SetTabOrder({RBtnForms[0], RBtnForms[1], RBtnForms[2], RBtnForms[3], buttons.ok, buttons.cancel});
}

void TFrmResolveClashes::BtnOKClick() {
  // If no button were checked, Suffix would keep its earlier value.
  for (int i = 0; i < 4; ++i)
    if (RBtnForms[i]->isChecked()) Suffix = static_cast<ClashSuffix>(i);
  accept();
}

}  // namespace quenlo

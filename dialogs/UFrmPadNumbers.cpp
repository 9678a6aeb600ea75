/*
 * Dialog for padding the numbers in names with zeros to a digit count, for the first, the last or
 * every number in each name. On OK the count is checked to lie between 1 and kMaxNameBytes, then
 * Digits and Which are written and the dialog accepted. A refusal keeps the dialog open with focus
 * on the digit box and both fields unchanged, so a caller reads them only after an accepted
 * dialog.
 */
#include "dialogs/UFrmPadNumbers.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "core/list/PlannedName.h"
#include "core/text/IntegerText.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

TFrmPadNumbers::TFrmPadNumbers(Interaction& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("数字补零"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("补零方式"));
  auto* StaticText1 = NamedControl<QLabel>(GroupBox1, "StaticText1", QStringLiteral("位数"));
  TxtDigits = NamedControl<QLineEdit>(GroupBox1, "TxtDigits", QStringLiteral("3"));
  TxtDigits->setAccessibleName(QStringLiteral("位数"));
  StaticText1->setBuddy(TxtDigits);
  RBtnFirst = NamedControl<QRadioButton>(GroupBox1, "RBtnFirst", QStringLiteral("第一个数字"));
  RBtnLast = NamedControl<QRadioButton>(GroupBox1, "RBtnLast", QStringLiteral("最后一个数字"));
  RBtnAll = NamedControl<QRadioButton>(GroupBox1, "RBtnAll", QStringLiteral("所有数字"));
  // Last is checked at the start, the same as Which's initial value.
  RBtnLast->setChecked(true);
  auto* StaticText2 =
      NamedControl<QLabel>(GroupBox1, "StaticText2", QStringLiteral("例如 3 位：第5集 → 第005集，IMG_7 → IMG_007"));
  SetTextColor(*StaticText2, QColor(128, 128, 128));

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmPadNumbers::BtnOKClick);

  PlaceControls(*this, {357, 190},
                {{GroupBox1, {16, 20, 325, 115}},
                 {StaticText1, {24, 30, 40, 17}},
                 {TxtDigits, {70, 26, 60, 21}},
                 {RBtnFirst, {24, 60, 95, 17}},
                 {RBtnLast, {122, 60, 105, 17}},
                 {RBtnAll, {230, 60, 85, 17}},
                 {StaticText2, {24, 88, 290, 17}},
                 {buttons.ok, {176, 150, 75, 25}},
                 {buttons.cancel, {264, 150, 75, 25}}});
  SetTabOrder({TxtDigits, RBtnFirst, RBtnLast, RBtnAll, buttons.ok, buttons.cancel});
}

void TFrmPadNumbers::BtnOKClick() {
  // A name has at most kMaxNameBytes bytes, so more digits could never fit.
  const std::optional<std::int32_t> digits = ReadIntegerText(TxtDigits->text().toStdString());
  // Example: 0 or -2 is refused before the cast, so the cast to size_t never sees a negative; a
  // count of kMaxNameBytes passes and one more is refused.
  if (!digits || *digits < 1 || static_cast<std::size_t>(*digits) > kMaxNameBytes)
    return RefuseInput(ui_, *TxtDigits,
                       QStringLiteral("位数不正确，请重新输入 1 到 %1 之间的整数。").arg(kMaxNameBytes));
  Digits = static_cast<std::size_t>(*digits);
  // Only First and All are tested, so Last is chosen when neither is checked.
  Which = RBtnFirst->isChecked() ? PaddedNumbers::First
          : RBtnAll->isChecked() ? PaddedNumbers::All
                                 : PaddedNumbers::Last;
  accept();
}

}  // namespace quenlo

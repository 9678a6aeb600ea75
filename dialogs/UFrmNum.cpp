/*
 * Dialog for the numbering rule: one of four name shapes (text plus number, name plus number,
 * number plus text, number plus name), a start number, a digit count and a step. Typing into a
 * shape's text box checks that shape. The constructor runs FormCreate to fill the digit list
 * before BtnOKClick can read its current text. BtnOKClick writes Options field by field as each
 * passes its check, so a later refusal leaves earlier fields already changed, and it calls
 * AcceptOptions only when every check passes.
 */
#include "dialogs/UFrmNum.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "core/text/IntegerText.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NameInput.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

TFrmNum::TFrmNum(Interaction& ui, QWidget* parent) : RuleDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("数字编号"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("改名方式"));
  RBtnM1 = NamedControl<QRadioButton>(GroupBox1, "RBtnM1", QStringLiteral("方式一"));
  TxtFileName1 = NamedControl<QLineEdit>(GroupBox1, "TxtFileName1");
  auto* StaticText1 = NamedControl<QLabel>(GroupBox1, "StaticText1", QStringLiteral(" ＋ 数字"));
  RBtnM2 = NamedControl<QRadioButton>(GroupBox1, "RBtnM2", QStringLiteral("方式二"));
  auto* StaticText2 = NamedControl<QLabel>(GroupBox1, "StaticText2", QStringLiteral("文件名 ＋ 数字"));
  RBtnM3 = NamedControl<QRadioButton>(GroupBox1, "RBtnM3", QStringLiteral("方式三"));
  auto* StaticText3 = NamedControl<QLabel>(GroupBox1, "StaticText3", QStringLiteral(" 数字 ＋"));
  TxtFileName2 = NamedControl<QLineEdit>(GroupBox1, "TxtFileName2");
  RBtnM4 = NamedControl<QRadioButton>(GroupBox1, "RBtnM4", QStringLiteral("方式四"));
  auto* StaticText4 = NamedControl<QLabel>(GroupBox1, "StaticText4", QStringLiteral(" 数字 ＋ 文件名"));
  RBtnM1->setChecked(true);
  // Typing a mode's text means that mode.
  connect(TxtFileName1, &QLineEdit::textEdited, RBtnM1, [this] { RBtnM1->setChecked(true); });
  connect(TxtFileName2, &QLineEdit::textEdited, RBtnM3, [this] { RBtnM3->setChecked(true); });

  auto* GroupBox2 = NamedControl<QGroupBox>(this, "GroupBox2", QStringLiteral("设置"));
  auto* StaticText5 = NamedControl<QLabel>(GroupBox2, "StaticText5", QStringLiteral("起始编号"));
  TxtNumStart = NamedControl<QLineEdit>(GroupBox2, "TxtNumStart", QStringLiteral("1"));
  auto* StaticText6 = NamedControl<QLabel>(GroupBox2, "StaticText6", QStringLiteral("编号位数"));
  CmbNumBit = NamedControl<QComboBox>(GroupBox2, "CmbNumBit");
  auto* StaticText7 = NamedControl<QLabel>(GroupBox2, "StaticText7", QStringLiteral("编号增量"));
  TxtNumInc = NamedControl<QLineEdit>(GroupBox2, "TxtNumInc", QStringLiteral("1"));

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmNum::BtnOKClick);
  // What a screen reader calls each text box.
  TxtFileName1->setAccessibleName(QStringLiteral("方式一的文字"));
  TxtFileName2->setAccessibleName(QStringLiteral("方式三的文字"));
  TxtNumStart->setAccessibleName(QStringLiteral("起始编号"));
  TxtNumInc->setAccessibleName(QStringLiteral("编号增量"));
  // A drop-down list is told by the label beside it.
  StaticText6->setBuddy(CmbNumBit);

  FormCreate();
  PlaceControls(
      *this, {357, 454},
      {{GroupBox1, {16, 20, 325, 217}},  {RBtnM1, {34, 40, 65, 17}},          {TxtFileName1, {109, 36, 121, 21}},
       {StaticText1, {233, 40, 46, 17}}, {RBtnM2, {34, 90, 65, 17}},          {StaticText2, {109, 90, 82, 17}},
       {RBtnM3, {34, 135, 65, 17}},      {StaticText3, {109, 135, 46, 17}},   {TxtFileName2, {154, 131, 121, 21}},
       {RBtnM4, {34, 180, 65, 17}},      {StaticText4, {109, 180, 85, 17}},   {GroupBox2, {16, 257, 325, 135}},
       {StaticText5, {34, 35, 52, 17}},  {TxtNumStart, {109, 32, 121, 21}},   {StaticText6, {34, 68, 52, 17}},
       {CmbNumBit, {109, 66, 121, 21}},  {StaticText7, {34, 102, 52, 17}},    {TxtNumInc, {109, 99, 121, 21}},
       {buttons.ok, {177, 410, 75, 25}}, {buttons.cancel, {265, 410, 75, 25}}});
  SetTabOrder({RBtnM1, TxtFileName1, RBtnM2, RBtnM3, TxtFileName2, RBtnM4, TxtNumStart, CmbNumBit, TxtNumInc,
               buttons.ok, buttons.cancel});
}

void TFrmNum::FormCreate() {
  // Item i holds the text of i + 1, so index 0 is 1 digit; BtnOKClick turns the current text back
  // into the count with toInt.
  for (int digits = 1; digits <= 20; ++digits) CmbNumBit->addItem(QString::number(digits));
  CmbNumBit->setCurrentIndex(0);
}

void TFrmNum::BtnOKClick() {
  const std::optional<std::int32_t> start = ReadIntegerText(TxtNumStart->text().toStdString());
  // Any integer is a valid start, negatives included; only text that is no integer is refused.
  if (!start) {
    return RefuseInput(ui_, *TxtNumStart, QStringLiteral("起始编号不正确，请重新输入整数。"));
  }
  Options.Start = *start;
  // Taken from the list's text, so it is always one of 1 to 20.
  Options.Digits = CmbNumBit->currentText().toInt();

  // A step that is no integer text counts as 0, which is refused.
  Options.Step = ReadIntegerText(TxtNumInc->text().toStdString()).value_or(0);
  // Only zero is refused here; a negative step passes.
  if (Options.Step == 0) {
    return RefuseInput(ui_, *TxtNumInc, QStringLiteral("编号增量不正确，请重新输入不为0的整数。"));
  }

  // The buttons share one group box, so Qt keeps at most one checked; mode 4 is the fallback when
  // none of the first three is. 方式一 to 方式四 give 1 to 4.
  Options.Mode = RBtnM1->isChecked() ? 1 : RBtnM2->isChecked() ? 2 : RBtnM3->isChecked() ? 3 : 4;
  // Both texts are stored whatever the mode.
  Options.Text1 = TxtFileName1->text().toStdString();
  Options.Text2 = TxtFileName2->text().toStdString();
  // Only the chosen mode's text goes into the names.
  if (Options.Mode == 1 && !AcceptsNameText(ui_, *TxtFileName1, Options.Text1)) return;
  if (Options.Mode == 3 && !AcceptsNameText(ui_, *TxtFileName2, Options.Text2)) return;
  AcceptOptions();
}

}  // namespace quenlo

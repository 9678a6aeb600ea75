/*
 * Builds the prefix-and-suffix dialog: two text boxes whose labels show where each text goes
 * around the file name. On 确定, BtnOKClick trims both texts into Options and has AcceptsNameText
 * check each one against its own box. It accepts only when both pass; otherwise the dialog stays
 * open.
 */
#include "dialogs/UFrmFix.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/text/Text.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/NameInput.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

TFrmFix::TFrmFix(Interaction& ui, QWidget* parent) : RuleDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("前缀后缀"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("改名方式"));
  auto* StaticText1 = NamedControl<QLabel>(GroupBox1, "StaticText1", QStringLiteral("加前缀"));
  TxtPrefix = NamedControl<QLineEdit>(GroupBox1, "TxtPrefix");
  // This label and StaticText4 place the typed text before or after 文件名, so the layout itself
  // shows which box is which.
  auto* StaticText3 = NamedControl<QLabel>(GroupBox1, "StaticText3", QStringLiteral("＋文件名"));
  auto* StaticText2 = NamedControl<QLabel>(GroupBox1, "StaticText2", QStringLiteral("加后缀"));
  auto* StaticText4 = NamedControl<QLabel>(GroupBox1, "StaticText4", QStringLiteral("文件名 ＋"));
  TxtSuffix = NamedControl<QLineEdit>(GroupBox1, "TxtSuffix");

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmFix::BtnOKClick);
  // What a screen reader calls each text box.
  TxtPrefix->setAccessibleName(QStringLiteral("前缀"));
  TxtSuffix->setAccessibleName(QStringLiteral("后缀"));

  PlaceControls(*this, {357, 193},
                {{GroupBox1, {16, 20, 325, 117}},
                 {StaticText1, {23, 32, 40, 17}},
                 {TxtPrefix, {80, 28, 121, 21}},
                 {StaticText3, {209, 30, 52, 17}},
                 {StaticText2, {23, 73, 40, 17}},
                 {StaticText4, {80, 73, 55, 17}},
                 {TxtSuffix, {137, 68, 121, 21}},
                 {buttons.ok, {176, 151, 75, 25}},
                 {buttons.cancel, {264, 151, 75, 25}}});
  SetTabOrder({TxtPrefix, TxtSuffix, buttons.ok, buttons.cancel});
}

void TFrmFix::BtnOKClick() {
  Options.Prefix = Trim(TxtPrefix->text().toStdString());
  Options.Suffix = Trim(TxtSuffix->text().toStdString());
  // The || stops at the first refused text, so a bad prefix is reported before the suffix is
  // looked at. Options already holds both trimmed texts when this returns.
  if (!AcceptsNameText(ui_, *TxtPrefix, Options.Prefix) || !AcceptsNameText(ui_, *TxtSuffix, Options.Suffix)) return;
  AcceptOptions();
}

}  // namespace quenlo

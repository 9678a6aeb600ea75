#include "UFrmReplace.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "DialogFrame.h"
#include "NameInput.h"
#include "NamedControl.h"

namespace quenlo {

TFrmReplace::TFrmReplace(Interaction& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("字符替换"));
  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("替换方式"));
  auto* StaticText6 = NamedControl<QLabel>(GroupBox1, "StaticText6", QStringLiteral("原字符"));
  TxtOld = NamedControl<QLineEdit>(GroupBox1, "TxtOld");
  TxtOld->setMaxLength(std::numeric_limits<int>::max());
  StaticText6->setBuddy(TxtOld);
  auto* StaticText2 = NamedControl<QLabel>(GroupBox1, "StaticText2", QStringLiteral("替换成"));
  TxtNew = NamedControl<QLineEdit>(GroupBox1, "TxtNew");
  TxtNew->setMaxLength(std::numeric_limits<int>::max());
  StaticText2->setBuddy(TxtNew);
  auto* GroupBox2 = NamedControl<QGroupBox>(this, "GroupBox2", QStringLiteral("设置"));
  // Checked means that letter case is ignored: the state is handed over as it is.
  ChbIgnoreCase = NamedControl<QCheckBox>(GroupBox2, "ChbIgnoreCase", QStringLiteral("忽略大小写"));
  ChbIgnoreCase->setChecked(true);
  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmReplace::BtnOKClick);
  // What a screen reader calls each text box.
  TxtOld->setAccessibleName(QStringLiteral("原字符"));
  TxtNew->setAccessibleName(QStringLiteral("替换成"));

  PlaceControls(*this, {357, 272},
                {{GroupBox1, {16, 20, 325, 129}},
                 {StaticText6, {35, 39, 40, 17}},
                 {TxtOld, {86, 34, 200, 21}},
                 {StaticText2, {35, 79, 40, 17}},
                 {TxtNew, {86, 75, 200, 21}},
                 {GroupBox2, {16, 160, 325, 57}},
                 {ChbIgnoreCase, {35, 24, 97, 17}},
                 {buttons.ok, {177, 232, 75, 25}},
                 {buttons.cancel, {265, 232, 75, 25}}});
  SetTabOrder({TxtOld, TxtNew, ChbIgnoreCase, buttons.ok, buttons.cancel});
}

void TFrmReplace::BtnOKClick() {
  OldText = QFile::encodeName(TxtOld->text()).toStdString();
  NewText = QFile::encodeName(TxtNew->text()).toStdString();
  IgnoreCase = ChbIgnoreCase->isChecked();
  if (!AcceptsNameText(ui_, *TxtNew, NewText)) return;
  accept();
}

}  // namespace quenlo

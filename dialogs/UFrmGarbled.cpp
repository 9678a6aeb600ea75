/*
 * Builds the dialog that sets how garbled file names are repaired: a source encoding from a fixed
 * list, and two independent kinds of repair that both start switched on. BtnOKClick copies the
 * choices into Options and accepts. Nothing is checked, so every combination is taken, including
 * both repairs off.
 */
#include "dialogs/UFrmGarbled.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "dialogs/DialogFrame.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

// The Interaction goes unnamed because this dialog never refuses input or asks the user anything.
TFrmGarbled::TFrmGarbled(Interaction&, QWidget* parent) : RuleDialog(parent) {
  SetUpDialogFrame(*this, QStringLiteral("修复乱码文件名"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("源编码"));
  CmbEncoding = NamedControl<QComboBox>(GroupBox1, "CmbEncoding");
  CmbEncoding->setEditable(false);
  // Alone in its group box, the drop-down list is told by the box's title.
  CmbEncoding->addItem(QStringLiteral("GBK/GB18030"), static_cast<int>(SourceEncoding::Gbk));
  CmbEncoding->addItem(QStringLiteral("Big5"), static_cast<int>(SourceEncoding::Big5));
  CmbEncoding->addItem(QStringLiteral("Shift-JIS"), static_cast<int>(SourceEncoding::ShiftJis));
  CmbEncoding->setCurrentIndex(0);

  auto* GroupBox2 = NamedControl<QGroupBox>(this, "GroupBox2", QStringLiteral("修复内容"));
  ChbInvalidBytes = NamedControl<QCheckBox>(GroupBox2, "ChbInvalidBytes", QStringLiteral("名称中的非 UTF-8 字节"));
  ChbInvalidBytes->setChecked(true);
  ChbMisdecoded = NamedControl<QCheckBox>(GroupBox2, "ChbMisdecoded", QStringLiteral("被误解码的名称"));
  ChbMisdecoded->setChecked(true);
  auto* StaticText1 =
      NamedControl<QLabel>(GroupBox2, "StaticText1", QStringLiteral("名称曾被当作 Latin-1/Windows-1252 或 CP437 解码"));
  SetTextColor(*StaticText1, QColor(128, 128, 128));
  // The grey note below is not linked to the check box, so its text is copied into the box's
  // accessible description for screen readers to read along with it.
  ChbMisdecoded->setAccessibleDescription(StaticText1->text());

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmGarbled::BtnOKClick);

  PlaceControls(*this, {357, 256},
                {{GroupBox1, {16, 20, 325, 61}},
                 {CmbEncoding, {35, 26, 180, 21}},
                 {GroupBox2, {16, 96, 325, 105}},
                 {ChbInvalidBytes, {35, 26, 250, 17}},
                 {ChbMisdecoded, {35, 54, 250, 17}},
                 {StaticText1, {53, 76, 262, 17}},
                 {buttons.ok, {176, 216, 75, 25}},
                 {buttons.cancel, {264, 216, 75, 25}}});
  SetTabOrder({CmbEncoding, ChbInvalidBytes, ChbMisdecoded, buttons.ok, buttons.cancel});
}

void TFrmGarbled::BtnOKClick() {
  Options.Encoding = static_cast<SourceEncoding>(CmbEncoding->currentData().toInt());
  Options.RepairInvalidBytes = ChbInvalidBytes->isChecked();
  Options.RepairMisdecoded = ChbMisdecoded->isChecked();
  AcceptOptions();
}

}  // namespace quenlo

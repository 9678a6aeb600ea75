/*
 * Shows one entry's old name read-only and its planned name for editing, with only the part before
 * the extension selected. The caller sets OldFileName, NewFileName and NewExtSize, then shows the
 * dialog; showEvent runs FormShow to load them into the boxes. On OK, BtnOKClick turns the text
 * back into file-system bytes and trims it. It refuses an empty name, a name equal to the old one,
 * or one that PlannedNameFault rejects, and accepts only after all three checks pass.
 */
#include "dialogs/UFrmEdit.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <limits>

#include "core/text/Text.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/FileNameText.h"
#include "dialogs/Interaction.h"
#include "dialogs/NameInput.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

TFrmEdit::TFrmEdit(Interaction& ui, QWidget* parent) : RuleDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("手动修改"));
  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("修改方式"));
  auto* StaticText1 = NamedControl<QLabel>(GroupBox1, "StaticText1", QStringLiteral("原文件名"));
  TxtOld = NamedControl<QLineEdit>(GroupBox1, "TxtOld");
  TxtOld->setReadOnly(true);
  StaticText1->setBuddy(TxtOld);
  auto* StaticText2 = NamedControl<QLabel>(GroupBox1, "StaticText2", QStringLiteral("新文件名"));
  TxtNew = NamedControl<QLineEdit>(GroupBox1, "TxtNew");
  // Lifts the line edit's default limit of 32767 characters, so a long planned name is shown whole
  // rather than cut.
  TxtNew->setMaxLength(std::numeric_limits<int>::max());
  StaticText2->setBuddy(TxtNew);
  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmEdit::BtnOKClick);
  // What a screen reader calls each text box.
  TxtOld->setAccessibleName(QStringLiteral("原文件名"));
  TxtNew->setAccessibleName(QStringLiteral("新文件名"));

  PlaceControls(*this, {357, 184},
                {{GroupBox1, {16, 20, 325, 105}},
                 {StaticText1, {24, 32, 52, 17}},
                 {TxtOld, {80, 27, 220, 21}},
                 {StaticText2, {24, 68, 52, 17}},
                 {TxtNew, {80, 65, 220, 21}},
                 {buttons.ok, {176, 144, 75, 25}},
                 {buttons.cancel, {264, 144, 75, 25}}});
  SetTabOrder({TxtOld, TxtNew, buttons.ok, buttons.cancel});
}

void TFrmEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only when the program shows the dialog, not when the desktop restores it.
  if (!event->spontaneous()) FormShow();
}

void TFrmEdit::FormShow() {
  TxtOld->setText(FileNameText(OldFileName));
  TxtNew->setText(FileNameText(NewFileName));
  TxtNew->setFocus();
  // std::min keeps an extension size larger than the name from wrapping the unsigned subtraction.
  // For example, "photo.jpg" with NewExtSize 4 gives nameSize 5, so "photo" is selected.
  const std::size_t nameSize = NewFileName.size() - std::min(NewExtSize, NewFileName.size());
  // The byte prefix goes through FileNameText, so the selection length counts the text box's
  // characters, not bytes; the two differ for names outside ASCII.
  const auto selected = static_cast<int>(FileNameText(NewFileName.substr(0, nameSize)).size());
  // A name that is all extension (".bashrc") is selected whole.
  TxtNew->setSelection(0, selected > 0 ? selected : TxtNew->text().size());
}

void TFrmEdit::BtnOKClick() {
  // This is stored before the checks, so after a refusal NewFileName holds the refused text.
  NewFileName = std::string(Trim(QFile::encodeName(TxtNew->text()).toStdString()));
  if (NewFileName.empty()) return RefuseInput(ui_, *TxtNew, QStringLiteral("新文件名不可以为空。"));
  if (NewFileName == OldFileName)
    return RefuseInput(ui_, *TxtNew, QStringLiteral("原文件名与新文件名相同，请重新输入新文件名。"));
  // "/" would move the file into another folder; "." and ".." name folders.
  if (const NameFault fault = PlannedNameFault(NewFileName, {}); fault != NameFault::None)
    return RefuseInput(ui_, *TxtNew, NameFaultMessage(fault));
  AcceptOptions();
}

}  // namespace quenlo

/*
 * Dialog for the insert-or-delete rule: inserting a text or deleting a count of characters, at a
 * position counted from the start or the end of the name. Typing into either way's box checks that
 * way's radio button. On OK the position and, when deleting, the count are checked as integers and
 * the insert text as name text; only then are the values written to Options and AcceptOptions
 * called. A refusal puts focus on the faulty box and leaves Options as it was.
 */
#include "dialogs/UFrmInsertDelete.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>
#include <optional>

#include "core/text/IntegerText.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NameInput.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

TFrmInsertDelete::TFrmInsertDelete(Interaction& ui, QWidget* parent) : RuleDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("插入或删除字符"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("修改方式"));
  RBtnInsert = NamedControl<QRadioButton>(GroupBox1, "RBtnInsert", QStringLiteral("插入"));
  auto* StaticText1 = NamedControl<QLabel>(GroupBox1, "StaticText1", QStringLiteral("文本"));
  TxtInsert = NamedControl<QLineEdit>(GroupBox1, "TxtInsert");
  // Lifts QLineEdit's default limit of 32767 characters, so the length of the insert text is
  // judged only by the name text check on OK.
  TxtInsert->setMaxLength(std::numeric_limits<int>::max());
  StaticText1->setBuddy(TxtInsert);
  RBtnDelete = NamedControl<QRadioButton>(GroupBox1, "RBtnDelete", QStringLiteral("删除"));
  auto* StaticText2 = NamedControl<QLabel>(GroupBox1, "StaticText2", QStringLiteral("个数"));
  TxtCount = NamedControl<QLineEdit>(GroupBox1, "TxtCount", QStringLiteral("1"));
  StaticText2->setBuddy(TxtCount);
  RBtnInsert->setChecked(true);
  // Typing a way's text means that way.
  connect(TxtInsert, &QLineEdit::textEdited, RBtnInsert, [this] { RBtnInsert->setChecked(true); });
  connect(TxtCount, &QLineEdit::textEdited, RBtnDelete, [this] { RBtnDelete->setChecked(true); });

  auto* GroupBox2 = NamedControl<QGroupBox>(this, "GroupBox2", QStringLiteral("设置"));
  auto* StaticText3 = NamedControl<QLabel>(GroupBox2, "StaticText3", QStringLiteral("位置"));
  TxtPosition = NamedControl<QLineEdit>(GroupBox2, "TxtPosition", QStringLiteral("0"));
  TxtPosition->setToolTip(QStringLiteral("字符之间的间隔：从开头数，0 在第一个字符前；从末尾数，0 在最后一个字符后"));
  StaticText3->setBuddy(TxtPosition);
  RBtnFromStart = NamedControl<QRadioButton>(GroupBox2, "RBtnFromStart", QStringLiteral("从开头"));
  RBtnFromEnd = NamedControl<QRadioButton>(GroupBox2, "RBtnFromEnd", QStringLiteral("从末尾"));
  RBtnFromStart->setChecked(true);

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmInsertDelete::BtnOKClick);
  // What a screen reader calls each text box.
  TxtInsert->setAccessibleName(QStringLiteral("插入的文本"));
  TxtCount->setAccessibleName(QStringLiteral("删除的个数"));
  TxtPosition->setAccessibleName(QStringLiteral("位置"));

  PlaceControls(*this, {357, 250},
                {{GroupBox1, {16, 20, 325, 97}},
                 {RBtnInsert, {35, 30, 55, 17}},
                 {StaticText1, {100, 30, 30, 17}},
                 {TxtInsert, {140, 26, 160, 21}},
                 {RBtnDelete, {35, 66, 55, 17}},
                 {StaticText2, {100, 66, 30, 17}},
                 {TxtCount, {140, 62, 60, 21}},
                 {GroupBox2, {16, 130, 325, 65}},
                 {StaticText3, {35, 30, 30, 17}},
                 {TxtPosition, {70, 26, 60, 21}},
                 {RBtnFromStart, {150, 30, 70, 17}},
                 {RBtnFromEnd, {230, 30, 70, 17}},
                 {buttons.ok, {177, 210, 75, 25}},
                 {buttons.cancel, {265, 210, 75, 25}}});
  SetTabOrder({RBtnInsert, TxtInsert, RBtnDelete, TxtCount, TxtPosition, RBtnFromStart, RBtnFromEnd, buttons.ok,
               buttons.cancel});
}

// Checks position, then count, then text, and stops at the first fault.
void TFrmInsertDelete::BtnOKClick() {
  const std::optional<std::int32_t> position = ReadIntegerText(TxtPosition->text().toStdString());
  // Position 0 is valid: from the start it is before the first character, from the end after the
  // last. Example: 2 from the start of "abcd" is between b and c.
  if (!position || *position < 0)
    return RefuseInput(ui_, *TxtPosition, QStringLiteral("位置不正确，请重新输入不小于0的整数。"));
  const bool deleting = RBtnDelete->isChecked();
  // The count is read even when inserting but checked only when deleting; a bad count is then
  // ignored.
  const std::optional<std::int32_t> count = ReadIntegerText(TxtCount->text().toStdString());
  if (deleting && (!count || *count < 1))
    return RefuseInput(ui_, *TxtCount, QStringLiteral("个数不正确，请重新输入大于0的整数。"));

  // When deleting, the insert box is not used and an empty text is checked in its place.
  const std::string text = deleting ? std::string() : QFile::encodeName(TxtInsert->text()).toStdString();
  if (!AcceptsNameText(ui_, *TxtInsert, text)) return;

  // Only the chosen way's field is written; the other keeps the value Options already held.
  Options.deleting = deleting;
  if (deleting)
    Options.count = static_cast<std::size_t>(*count);
  else
    Options.text = text;
  // The check above rules out negatives, so the cast to size_t keeps the value.
  Options.position = static_cast<std::size_t>(*position);
  Options.fromEnd = RBtnFromEnd->isChecked();
  AcceptOptions();
}

}  // namespace quenlo

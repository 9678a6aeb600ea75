/*
 * Builds the 字符替换 dialog and checks its input on 确定 before anything is stored. Both texts are read
 * from the boxes as file-name bytes. With 使用正则表达式 checked, a RegexReplacer is built only to test
 * them, and a RegexError is shown at the box it concerns. The replacement must then pass
 * AcceptsNameText, and only after that are Options filled and AcceptOptions called. FormShow
 * copies Options.UseRegex into its check box on every show the program makes, so the caller sets
 * that field before showing the dialog.
 */
#include "dialogs/UFrmReplace.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <limits>

#include "core/rules/RegexReplace.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NameInput.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

TFrmReplace::TFrmReplace(Interaction& ui, QWidget* parent) : RuleDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("字符替换"));
  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("替换方式"));
  auto* StaticText6 = NamedControl<QLabel>(GroupBox1, "StaticText6", QStringLiteral("原字符"));
  TxtOld = NamedControl<QLineEdit>(GroupBox1, "TxtOld");
  // A QLineEdit cuts its text at 32767 characters by default, so this lifts that limit for long
  // search and replacement texts.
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
  ChbRegex = NamedControl<QCheckBox>(GroupBox2, "ChbRegex", QStringLiteral("使用正则表达式"));
  ChbRegex->setToolTip(
      QStringLiteral("原字符是 ICU 正则表达式；替换成中可用 $1…$9、${组名} 引用分组，\\$ 表示“$”本身"));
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
                 {ChbRegex, {160, 24, 140, 17}},
                 {buttons.ok, {177, 232, 75, 25}},
                 {buttons.cancel, {265, 232, 75, 25}}});
  SetTabOrder({TxtOld, TxtNew, ChbIgnoreCase, ChbRegex, buttons.ok, buttons.cancel});
}

void TFrmReplace::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example when a minimized window is
  // restored. Only a show made by the program reloads the check box, so a restore keeps what the
  // user toggled.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TFrmReplace::FormShow() { ChbRegex->setChecked(Options.UseRegex); }

void TFrmReplace::BtnOKClick() {
  // QFile::encodeName turns each text into the bytes the platform uses for file names, the same
  // form that the checks and Options receive.
  const std::string oldText = QFile::encodeName(TxtOld->text()).toStdString();
  const std::string newText = QFile::encodeName(TxtNew->text()).toStdString();
  if (ChbRegex->isChecked()) {
    try {
      // Building the replacer is the whole check, and the object is dropped at once; a refused
      // text throws before Options is touched.
      const RegexReplacer check(oldText, newText, ChbIgnoreCase->isChecked());  // refuses a text it cannot use
    } catch (const RegexError& error) {
      QLineEdit* box = error.part == RegexError::Part::Replacement ? TxtNew : TxtOld;
      RefuseInput(ui_, *box, QString::fromUtf8(error.what()));
      // The text stays as typed, with the cursor just behind the fault.
      const QString text = box->text();
      // The error position counts characters, but QString indexes UTF-16 units. A character
      // outside the BMP takes two units, so the loop walks the text. For example, with "😀a(" and
      // position 2 the cursor goes to 2, then 3. It stops at the end of the text.
      qsizetype cursor = 0;
      for (std::size_t chars = 0; chars < error.position && cursor < text.size(); ++chars)
        cursor += text[cursor].isHighSurrogate() && cursor + 1 < text.size() ? 2 : 1;
      box->setCursorPosition(static_cast<int>(cursor));
      return;
    }
  }
  // A replacement the name check refuses returns here and leaves Options as they were.
  if (!AcceptsNameText(ui_, *TxtNew, newText)) return;
  // Options change only once every check has passed.
  Options.Search = oldText;
  Options.Replacement = newText;
  Options.IgnoreCase = ChbIgnoreCase->isChecked();
  Options.UseRegex = ChbRegex->isChecked();
  AcceptOptions();
}

}  // namespace quenlo

#include "dialogs/UFrmNewExt.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "dialogs/DialogFrame.h"
#include "dialogs/NameInput.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

namespace {

constexpr int kMaxExtChars = 50;

// Keeps a text box to at most limit characters, a character outside the basic
// plane counting once (a length limit of the box itself would count it twice).
// A line edit validates its text with the insertion in place and the cursor
// right after it, so the excess is cut from the end of what was just typed,
// pasted or dropped, and the rest of the insertion stays.
class CharacterLimit : public QValidator {
 public:
  CharacterLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

  State validate(QString& input, int& pos) const override {
    qsizetype excess = static_cast<qsizetype>(input.toUcs4().size()) - limit_;
    if (excess <= 0) return Acceptable;
    qsizetype begin = pos;
    while (excess > 0 && begin > 0) {
      --begin;
      if (begin > 0 && input[begin].isLowSurrogate() && input[begin - 1].isHighSurrogate()) --begin;
      --excess;
    }
    input.remove(begin, pos - begin);
    pos = static_cast<int>(begin);
    return Acceptable;
  }

 private:
  int limit_;
};

}  // namespace

TFrmNewExt::TFrmNewExt(Interaction& ui, QWidget* parent) : RuleDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("修改扩展名"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("修改方式"));
  auto* StaticText1 = NamedControl<QLabel>(GroupBox1, "StaticText1", QStringLiteral("文件名 ＋"));
  TxtExt = NamedControl<QLineEdit>(GroupBox1, "TxtExt");
  auto* StaticText2 =
      NamedControl<QLabel>(GroupBox1, "StaticText2", QStringLiteral("注意扩展名格式，注意加\".\"，如 \".txt\"。"));
  SetTextColor(*StaticText2, QColor(128, 128, 128));

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmNewExt::BtnOKClick);
  // What a screen reader calls each text box.
  TxtExt->setAccessibleName(QStringLiteral("新扩展名"));

  FormCreate();
  PlaceControls(*this, {357, 184},
                {{GroupBox1, {16, 20, 325, 105}},
                 {StaticText1, {40, 40, 55, 17}},
                 {TxtExt, {96, 36, 121, 21}},
                 {StaticText2, {96, 67, 212, 17}},
                 {buttons.ok, {176, 144, 75, 25}},
                 {buttons.cancel, {264, 144, 75, 25}}});
  SetTabOrder({TxtExt, buttons.ok, buttons.cancel});
}

void TFrmNewExt::FormCreate() { TxtExt->setValidator(new CharacterLimit(kMaxExtChars, TxtExt)); }

void TFrmNewExt::BtnOKClick() {
  Options.Ext = TxtExt->text().toStdString();
  if (!AcceptsNameText(ui_, *TxtExt, Options.Ext)) return;
  AcceptOptions();
}

}  // namespace quenlo

/*
 * Builds the dialog that sets how entries are named by a date and time: where the time comes from,
 * what to do when a file has no time taken, the format, where the time goes in the name, and
 * whether entries with the same time get numbers. Each edit of the format runs CmbFormatChange,
 * which checks it with FormatFault and shows either the fault or the current local time in that
 * format under the list. On 确定, BtnOKClick checks the format again, reads every control into
 * Options and only then accepts. A refused format leaves the dialog open and Options untouched.
 */
#include "dialogs/UFrmDateTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <ctime>

#include "core/text/Text.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

namespace {

// Why a format cannot name files, in the user's words; empty when it can.
QString FormatFault(const QString& format) {
  // The preview and 确定 both use this check, so any format the preview flags is also refused on 确定.
  if (format.isEmpty()) return QStringLiteral("请输入时间格式。");
  if (format.contains(QChar(kPathSeparator))) return QStringLiteral("时间格式不能包含“/”。");
  return {};
}

}  // namespace

TFrmDateTime::TFrmDateTime(Interaction& ui, QWidget* parent) : RuleDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("日期时间命名"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("时间来源"));
  RBtnTaken = NamedControl<QRadioButton>(GroupBox1, "RBtnTaken", QStringLiteral("拍摄时间"));
  auto* StaticText1 = NamedControl<QLabel>(GroupBox1, "StaticText1", QStringLiteral("没有拍摄时间时"));
  CmbNoTakenTime = NamedControl<QComboBox>(GroupBox1, "CmbNoTakenTime");
  // Each item carries its TakenFallback as an int, which BtnOKClick casts back, so the shown texts
  // play no part in the choice.
  CmbNoTakenTime->addItem(QStringLiteral("用文件名中的时间，再用修改时间"),
                          static_cast<int>(TakenFallback::NameThenModified));
  CmbNoTakenTime->addItem(QStringLiteral("只用修改时间"), static_cast<int>(TakenFallback::Modified));
  CmbNoTakenTime->addItem(QStringLiteral("保持原名"), static_cast<int>(TakenFallback::Keep));
  StaticText1->setBuddy(CmbNoTakenTime);
  RBtnModified = NamedControl<QRadioButton>(GroupBox1, "RBtnModified", QStringLiteral("修改时间"));
  // This runs before the connections below exist, so it does not reach them; the fallback controls
  // simply start enabled. Choosing 修改时间 unchecks this button, and the toggled signal then disables
  // them.
  RBtnTaken->setChecked(true);
  // What files without a time taken get matters only with the time taken.
  connect(RBtnTaken, &QRadioButton::toggled, CmbNoTakenTime, &QWidget::setEnabled);
  connect(RBtnTaken, &QRadioButton::toggled, StaticText1, &QWidget::setEnabled);

  auto* GroupBox2 = NamedControl<QGroupBox>(this, "GroupBox2", QStringLiteral("格式"));
  // Alone in its group box but for the preview, the drop-down list is told by
  // the box's title.
  CmbFormat = NamedControl<QComboBox>(GroupBox2, "CmbFormat");
  CmbFormat->setEditable(true);
  // Typed text stays in the edit field only and is never added to the list as a new item.
  CmbFormat->setInsertPolicy(QComboBox::NoInsert);
  CmbFormat->addItems({QStringLiteral("yyyyMMdd_HHmmss"), QStringLiteral("yyyy-MM-dd HH.mm.ss"),
                       QStringLiteral("yyyy年MM月dd日 HH时mm分ss秒"), QStringLiteral("yyyyMMdd")});
  CmbFormat->setCurrentIndex(0);
  TxtPreview = NamedControl<QLabel>(GroupBox2, "TxtPreview");
  SetTextColor(*TxtPreview, QColor(128, 128, 128));
  connect(CmbFormat, &QComboBox::editTextChanged, this, &TFrmDateTime::CmbFormatChange);

  auto* GroupBox3 = NamedControl<QGroupBox>(this, "GroupBox3", QStringLiteral("用法"));
  RBtnReplace = NamedControl<QRadioButton>(GroupBox3, "RBtnReplace", QStringLiteral("替换文件名"));
  RBtnBefore = NamedControl<QRadioButton>(GroupBox3, "RBtnBefore", QStringLiteral("加在文件名前"));
  RBtnAfter = NamedControl<QRadioButton>(GroupBox3, "RBtnAfter", QStringLiteral("加在文件名后"));
  RBtnReplace->setChecked(true);

  auto* GroupBox4 = NamedControl<QGroupBox>(this, "GroupBox4", QStringLiteral("同一时间的文件"));
  ChbNumberSame = NamedControl<QCheckBox>(GroupBox4, "ChbNumberSame", QStringLiteral("依次加上 _1、_2…"));
  ChbNumberSame->setChecked(true);

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmDateTime::BtnOKClick);

  // The items and the first index were set before the editTextChanged connection, so the preview
  // is filled by hand here; without this call the label stays empty until the first keystroke.
  CmbFormatChange();
  PlaceControls(*this, {357, 414},
                {{GroupBox1, {16, 12, 325, 104}},
                 {RBtnTaken, {24, 24, 285, 17}},
                 {StaticText1, {40, 49, 95, 17}},
                 {CmbNoTakenTime, {136, 46, 173, 21}},
                 {RBtnModified, {24, 76, 285, 17}},
                 {GroupBox2, {16, 128, 325, 76}},
                 {CmbFormat, {24, 22, 277, 21}},
                 {TxtPreview, {24, 50, 277, 17}},
                 {GroupBox3, {16, 216, 325, 100}},
                 {RBtnReplace, {24, 24, 285, 17}},
                 {RBtnBefore, {24, 48, 285, 17}},
                 {RBtnAfter, {24, 72, 285, 17}},
                 {GroupBox4, {16, 328, 325, 48}},
                 {ChbNumberSame, {24, 22, 285, 17}},
                 {buttons.ok, {176, 384, 75, 25}},
                 {buttons.cancel, {264, 384, 75, 25}}});
  SetTabOrder({RBtnTaken, CmbNoTakenTime, RBtnModified, CmbFormat, RBtnReplace, RBtnBefore, RBtnAfter, ChbNumberSame,
               buttons.ok, buttons.cancel});
}

void TFrmDateTime::CmbFormatChange() {
  const QString format = CmbFormat->currentText();
  const QString fault = FormatFault(format);
  const std::optional<ClockTime> now = LocalClockTime(std::time(nullptr));
  // A fault wins over the time. When LocalClockTime gives nothing, the fault is empty too, so the
  // label is cleared. For example, typing "a/b" shows the separator message instead of a time.
  TxtPreview->setText(!fault.isEmpty() || !now ? fault
                                               : QString::fromStdString(FormatClockTime(format.toStdString(), *now)));
}

void TFrmDateTime::BtnOKClick() {
  const QString format = CmbFormat->currentText();
  // Returns before any field of Options is written, so a refused format keeps whatever Options
  // held before.
  if (const QString fault = FormatFault(format); !fault.isEmpty()) return RefuseInput(ui_, *CmbFormat, fault);
  Options.Source = RBtnTaken->isChecked() ? TimeSource::Taken : TimeSource::Modified;
  Options.Fallback = static_cast<TakenFallback>(CmbNoTakenTime->currentData().toInt());
  Options.Format = format.toStdString();
  // When neither Replace nor Before is checked, the third button must be, so After is the
  // fall-through case.
  Options.Placement = RBtnReplace->isChecked()  ? TimePlacement::Replace
                      : RBtnBefore->isChecked() ? TimePlacement::Before
                                                : TimePlacement::After;
  Options.NumberSameTimes = ChbNumberSame->isChecked();
  AcceptOptions();
}

}  // namespace quenlo

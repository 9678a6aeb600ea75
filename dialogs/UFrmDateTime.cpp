#include "dialogs/UFrmDateTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <ctime>

#include "core/text/Text.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

namespace {

// Why a format cannot name files, in the user's words; empty when it can.
QString FormatFault(const QString& format) {
  if (format.isEmpty()) return QStringLiteral("请输入时间格式。");
  if (format.contains(QChar(kPathSeparator))) return QStringLiteral("时间格式不能包含“/”。");
  return {};
}

}  // namespace

TFrmDateTime::TFrmDateTime(Interaction& ui, const RenameList& list, QWidget* parent)
    : TFrmDateTime(ui, list, IsoMediaReadable(), parent) {}

TFrmDateTime::TFrmDateTime(Interaction& ui, const RenameList& list, bool isoMediaReadable, QWidget* parent)
    : RuleDialog(parent), ui_(ui), list_(list), isoMediaReadable_(isoMediaReadable) {
  SetUpDialogFrame(*this, QStringLiteral("日期时间命名"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("时间来源"));
  RBtnTaken = NamedControl<QRadioButton>(GroupBox1, "RBtnTaken", QStringLiteral("拍摄时间（没有时用修改时间）"));
  RBtnModified = NamedControl<QRadioButton>(GroupBox1, "RBtnModified", QStringLiteral("修改时间"));
  RBtnTaken->setChecked(true);

  auto* GroupBox2 = NamedControl<QGroupBox>(this, "GroupBox2", QStringLiteral("格式"));
  // Alone in its group box but for the preview, the drop-down list is told by
  // the box's title.
  CmbFormat = NamedControl<QComboBox>(GroupBox2, "CmbFormat");
  CmbFormat->setEditable(true);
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

  CmbFormatChange();
  PlaceControls(*this, {357, 386},
                {{GroupBox1, {16, 12, 325, 76}},
                 {RBtnTaken, {24, 24, 285, 17}},
                 {RBtnModified, {24, 48, 285, 17}},
                 {GroupBox2, {16, 100, 325, 76}},
                 {CmbFormat, {24, 22, 277, 21}},
                 {TxtPreview, {24, 50, 277, 17}},
                 {GroupBox3, {16, 188, 325, 100}},
                 {RBtnReplace, {24, 24, 285, 17}},
                 {RBtnBefore, {24, 48, 285, 17}},
                 {RBtnAfter, {24, 72, 285, 17}},
                 {GroupBox4, {16, 300, 325, 48}},
                 {ChbNumberSame, {24, 22, 285, 17}},
                 {buttons.ok, {176, 356, 75, 25}},
                 {buttons.cancel, {264, 356, 75, 25}}});
  SetTabOrder({RBtnTaken, RBtnModified, CmbFormat, RBtnReplace, RBtnBefore, RBtnAfter, ChbNumberSame, buttons.ok,
               buttons.cancel});
}

void TFrmDateTime::CmbFormatChange() {
  const QString format = CmbFormat->currentText();
  const QString fault = FormatFault(format);
  const std::optional<ClockTime> now = LocalClockTime(std::time(nullptr));
  TxtPreview->setText(!fault.isEmpty() || !now ? fault
                                               : QString::fromStdString(FormatClockTime(format.toStdString(), *now)));
}

void TFrmDateTime::BtnOKClick() {
  const QString format = CmbFormat->currentText();
  if (const QString fault = FormatFault(format); !fault.isEmpty()) return RefuseInput(ui_, *CmbFormat, fault);
  if (RBtnTaken->isChecked()) {
    QStringList kinds;
    for (const std::string& kind : KindsWithoutReader(list_, isoMediaReadable_)) kinds << QString::fromStdString(kind);
    if (!kinds.isEmpty())
      return RefuseInput(ui_, *RBtnTaken,
                         QStringLiteral("本机的 libexiv2 不支持 %1 格式，无法读取这些文件的拍摄时间。请改用修改时间。")
                             .arg(kinds.join(QStringLiteral("、"))));
  }
  Options.Source = RBtnTaken->isChecked() ? TimeSource::TakenElseModified : TimeSource::Modified;
  Options.Format = format.toStdString();
  Options.Placement = RBtnReplace->isChecked()  ? TimePlacement::Replace
                      : RBtnBefore->isChecked() ? TimePlacement::Before
                                                : TimePlacement::After;
  Options.NumberSameTimes = ChbNumberSame->isChecked();
  AcceptOptions();
}

}  // namespace quenlo

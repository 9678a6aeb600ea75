/*
 * Builds the Chinese conversion rule dialog: four radio buttons choose the conversion, and the
 * drop-down lists and check boxes beside each one hold that conversion's options. The dialog opens
 * on the options it is given, which ShowChoice puts into the controls, and BtnOKClick reads every
 * control back into Options before AcceptOptions. Touching an option of a conversion checks that
 * conversion's radio button. Signal links keep the tone list and the ASCII box enabled only where
 * they can take effect.
 */
#include "dialogs/UFrmChinese.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "dialogs/DialogFrame.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

namespace {

// The separators the pinyin may put between syllables, as the list shows them.
const struct {
  const char* shown;
  const char* separator;
} kSeparators[] = {{"无", ""}, {"空格", " "}, {"_", "_"}, {"-", "-"}};

// Each variant's item data is its enum value as an int, which ShowChoice looks up with findData
// and BtnOKClick casts back; both lists get the same three items in the same order.
void AddVariants(QComboBox& box) {
  box.addItem(QStringLiteral("通用"), static_cast<int>(ChineseVariant::Common));
  box.addItem(QStringLiteral("台湾正体（含台湾用语）"), static_cast<int>(ChineseVariant::Taiwan));
  box.addItem(QStringLiteral("香港繁体"), static_cast<int>(ChineseVariant::HongKong));
}

// Choosing an option of a conversion means that conversion.
void ChoosesWith(QComboBox* box, QRadioButton* conversion) {
  // activated is emitted only for a choice the user makes, not for setCurrentIndex, so ShowChoice
  // setting the lists leaves the checked conversion alone.
  QObject::connect(box, &QComboBox::activated, conversion, [conversion] { conversion->setChecked(true); });
}
void ChoosesWith(QCheckBox* box, QRadioButton* conversion) {
  // clicked, unlike toggled, is not emitted by setChecked, so ShowChoice setting the boxes does
  // not move the checked conversion.
  QObject::connect(box, &QCheckBox::clicked, conversion, [conversion] { conversion->setChecked(true); });
}

}  // namespace

// Options starts as a copy of last, and 确定 overwrites every one of its fields.
TFrmChinese::TFrmChinese(Interaction&, const ChineseConversionOptions& last, QWidget* parent)
    : RuleDialog(parent), Options(last) {
  SetUpDialogFrame(*this, QStringLiteral("中文转换"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("转换方式"));
  RBtnToSimplified = NamedControl<QRadioButton>(GroupBox1, "RBtnToSimplified", QStringLiteral("繁体 → 简体"));
  auto* StaticText1 = NamedControl<QLabel>(GroupBox1, "StaticText1", QStringLiteral("原文为"));
  CmbSimplifiedFrom = NamedControl<QComboBox>(GroupBox1, "CmbSimplifiedFrom");
  RBtnToTraditional = NamedControl<QRadioButton>(GroupBox1, "RBtnToTraditional", QStringLiteral("简体 → 繁体"));
  auto* StaticText2 = NamedControl<QLabel>(GroupBox1, "StaticText2", QStringLiteral("转换为"));
  CmbTraditionalTo = NamedControl<QComboBox>(GroupBox1, "CmbTraditionalTo");
  RBtnPinyin = NamedControl<QRadioButton>(GroupBox1, "RBtnPinyin", QStringLiteral("汉字 → 拼音"));
  auto* StaticText3 = NamedControl<QLabel>(GroupBox1, "StaticText3", QStringLiteral("声调"));
  CmbTone = NamedControl<QComboBox>(GroupBox1, "CmbTone");
  auto* StaticText4 = NamedControl<QLabel>(GroupBox1, "StaticText4", QStringLiteral("分隔"));
  CmbSeparator = NamedControl<QComboBox>(GroupBox1, "CmbSeparator");
  ChbCapitalize = NamedControl<QCheckBox>(GroupBox1, "ChbCapitalize", QStringLiteral("首字母大写"));
  ChbInitials = NamedControl<QCheckBox>(GroupBox1, "ChbInitials", QStringLiteral("只用首字母"));
  ChbAsciiOnly = NamedControl<QCheckBox>(GroupBox1, "ChbAsciiOnly", QStringLiteral("结果只含 ASCII 字符"));
  RBtnHalfWidth = NamedControl<QRadioButton>(GroupBox1, "RBtnHalfWidth", QStringLiteral("全角 → 半角"));
  ChbPunctuation = NamedControl<QCheckBox>(GroupBox1, "ChbPunctuation", QStringLiteral("中文标点也转换"));

  AddVariants(*CmbSimplifiedFrom);
  AddVariants(*CmbTraditionalTo);
  CmbTone->addItem(QStringLiteral("不标"), static_cast<int>(PinyinTone::None));
  CmbTone->addItem(QStringLiteral("符号"), static_cast<int>(PinyinTone::Mark));
  CmbTone->addItem(QStringLiteral("数字"), static_cast<int>(PinyinTone::Number));
  // Each separator's item data is the separator text itself, which BtnOKClick stores as the pinyin
  // separator.
  for (const auto& s : kSeparators) CmbSeparator->addItem(QString::fromUtf8(s.shown), QString::fromUtf8(s.separator));
  // A drop-down list is told by the label beside it.
  StaticText1->setBuddy(CmbSimplifiedFrom);
  StaticText2->setBuddy(CmbTraditionalTo);
  StaticText3->setBuddy(CmbTone);
  StaticText4->setBuddy(CmbSeparator);

  ChoosesWith(CmbSimplifiedFrom, RBtnToSimplified);
  ChoosesWith(CmbTraditionalTo, RBtnToTraditional);
  for (QComboBox* box : {CmbTone, CmbSeparator}) ChoosesWith(box, RBtnPinyin);
  for (QCheckBox* box : {ChbCapitalize, ChbInitials, ChbAsciiOnly}) ChoosesWith(box, RBtnPinyin);
  ChoosesWith(ChbPunctuation, RBtnHalfWidth);
  // Initials carry no tone.
  connect(ChbInitials, &QCheckBox::toggled, CmbTone, [this](bool initials) { CmbTone->setEnabled(!initials); });
  // Tone marks are no ASCII: only a result without them can be.
  const auto asciiPossible = [this] {
    // Enabled when initials only is on or the tone is not marks: 数字 with whole syllables enables
    // it, 符号 with whole syllables disables it.
    ChbAsciiOnly->setEnabled(ChbInitials->isChecked() ||
                             CmbTone->currentData().toInt() != static_cast<int>(PinyinTone::Mark));
  };
  // Both links are made before ShowChoice, so the tone and initials taken from last already set
  // the box's state; a disabled box still keeps its check.
  connect(ChbInitials, &QCheckBox::toggled, ChbAsciiOnly, asciiPossible);
  connect(CmbTone, &QComboBox::currentIndexChanged, ChbAsciiOnly, asciiPossible);

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmChinese::BtnOKClick);

  ShowChoice(last);
  PlaceControls(*this, {400, 344},
                {{GroupBox1, {16, 16, 368, 272}},
                 {RBtnToSimplified, {20, 28, 110, 17}},
                 {StaticText1, {140, 28, 45, 17}},
                 {CmbSimplifiedFrom, {190, 25, 160, 21}},
                 {RBtnToTraditional, {20, 60, 110, 17}},
                 {StaticText2, {140, 60, 45, 17}},
                 {CmbTraditionalTo, {190, 57, 160, 21}},
                 {RBtnPinyin, {20, 92, 110, 17}},
                 {StaticText3, {40, 121, 30, 17}},
                 {CmbTone, {75, 118, 90, 21}},
                 {StaticText4, {190, 121, 30, 17}},
                 {CmbSeparator, {225, 118, 90, 21}},
                 {ChbCapitalize, {40, 150, 120, 17}},
                 {ChbInitials, {190, 150, 120, 17}},
                 {ChbAsciiOnly, {40, 174, 200, 17}},
                 {RBtnHalfWidth, {20, 206, 110, 17}},
                 {ChbPunctuation, {40, 234, 200, 17}},
                 {buttons.ok, {221, 304, 75, 25}},
                 {buttons.cancel, {309, 304, 75, 25}}});
  SetTabOrder({RBtnToSimplified, CmbSimplifiedFrom, RBtnToTraditional, CmbTraditionalTo, RBtnPinyin, CmbTone,
               CmbSeparator, ChbCapitalize, ChbInitials, ChbAsciiOnly, RBtnHalfWidth, ChbPunctuation, buttons.ok,
               buttons.cancel});
}

void TFrmChinese::ShowChoice(const ChineseConversionOptions& choice) {
  // The enum's value is used as the index, so the buttons are listed in the order of the
  // conversions' values, the same order BtnOKClick maps back.
  QRadioButton* const conversions[] = {RBtnToSimplified, RBtnToTraditional, RBtnPinyin, RBtnHalfWidth};
  conversions[static_cast<int>(choice.conversion)]->setChecked(true);
  CmbSimplifiedFrom->setCurrentIndex(CmbSimplifiedFrom->findData(static_cast<int>(choice.simplifiedFrom)));
  CmbTraditionalTo->setCurrentIndex(CmbTraditionalTo->findData(static_cast<int>(choice.traditionalTo)));
  CmbTone->setCurrentIndex(CmbTone->findData(static_cast<int>(choice.pinyin.tone)));
  // A separator that is not among the four, for which findData gives -1, shows the first item, 无,
  // instead.
  CmbSeparator->setCurrentIndex(std::max(0, CmbSeparator->findData(QString::fromStdString(choice.pinyin.separator))));
  ChbCapitalize->setChecked(choice.pinyin.capitalize);
  ChbInitials->setChecked(choice.pinyin.initialsOnly);
  ChbAsciiOnly->setChecked(choice.pinyin.asciiOnly);
  ChbPunctuation->setChecked(choice.halfWidthPunctuation);
}

void TFrmChinese::BtnOKClick() {
  // Exactly one radio button of the group is checked, so the last branch stands for 全角 → 半角.
  Options.conversion = RBtnToSimplified->isChecked()    ? ChineseConversion::ToSimplified
                       : RBtnToTraditional->isChecked() ? ChineseConversion::ToTraditional
                       : RBtnPinyin->isChecked()        ? ChineseConversion::ToPinyin
                                                        : ChineseConversion::ToHalfWidth;
  // Every field is read whatever conversion is chosen, so Options holds the whole state of the
  // dialog.
  Options.simplifiedFrom = static_cast<ChineseVariant>(CmbSimplifiedFrom->currentData().toInt());
  Options.traditionalTo = static_cast<ChineseVariant>(CmbTraditionalTo->currentData().toInt());
  Options.pinyin.tone = static_cast<PinyinTone>(CmbTone->currentData().toInt());
  Options.pinyin.separator = CmbSeparator->currentData().toString().toStdString();
  Options.pinyin.capitalize = ChbCapitalize->isChecked();
  Options.pinyin.initialsOnly = ChbInitials->isChecked();
  // A disabled ASCII box counts as unchecked even while it shows a check, so tone marks never come
  // with asciiOnly set.
  Options.pinyin.asciiOnly = ChbAsciiOnly->isEnabled() && ChbAsciiOnly->isChecked();
  Options.halfWidthPunctuation = ChbPunctuation->isChecked();
  AcceptOptions();
}

}  // namespace quenlo

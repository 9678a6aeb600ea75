/*
 * Tests TFrmChinese, which picks one of four Chinese conversions together with their settings.
 * Shown reads the controls back into a ChineseConversionOptions, and Same compares two such values
 * field by field. This lets a test compare what is on screen with the options the dialog was given
 * and, after OK, with d.Options. Radio and combo positions map onto the enums by index. Further
 * tests pin the rules that tie the tone box, initials only and ASCII only together.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dialogs/UFrmChinese.h"
#include "support/ComboItems.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

namespace {

// Listed in ChineseConversion order: the radio at index i stands for the conversion with value i.
const char* const kRadios[] = {"RBtnToSimplified", "RBtnToTraditional", "RBtnPinyin", "RBtnHalfWidth"};

template <class W>
W* Find(QDialog& d, const char* name) {
  W* w = d.findChild<W*>(name);
  // qFatal ends the whole run and names the missing control, instead of dereferencing a null
  // pointer later.
  if (!w) qFatal("no control %s", name);
  return w;
}

// What the dialog shows, as a choice, read from its controls.
ChineseConversionOptions Shown(QDialog& d) {
  ChineseConversionOptions shown;
  // The checked radio's position becomes the conversion, so RBtnPinyin, third in the list, gives
  // value 2.
  for (int i = 0; i < 4; ++i)
    if (Find<QRadioButton>(d, kRadios[i])->isChecked()) shown.conversion = static_cast<ChineseConversion>(i);
  shown.simplifiedFrom = static_cast<ChineseVariant>(Find<QComboBox>(d, "CmbSimplifiedFrom")->currentIndex());
  shown.traditionalTo = static_cast<ChineseVariant>(Find<QComboBox>(d, "CmbTraditionalTo")->currentIndex());
  shown.pinyin.tone = static_cast<PinyinTone>(Find<QComboBox>(d, "CmbTone")->currentIndex());
  // The separator is taken from the item's data, not its caption, because captions such as 空格 are
  // words rather than the stored separator.
  shown.pinyin.separator = Find<QComboBox>(d, "CmbSeparator")->currentData().toString().toStdString();
  shown.pinyin.capitalize = Find<QCheckBox>(d, "ChbCapitalize")->isChecked();
  shown.pinyin.initialsOnly = Find<QCheckBox>(d, "ChbInitials")->isChecked();
  shown.pinyin.asciiOnly = Find<QCheckBox>(d, "ChbAsciiOnly")->isChecked();
  shown.halfWidthPunctuation = Find<QCheckBox>(d, "ChbPunctuation")->isChecked();
  return shown;
}

// Covers every field that Shown reads, the nested pinyin settings included.
bool Same(const ChineseConversionOptions& a, const ChineseConversionOptions& b) {
  return a.conversion == b.conversion && a.simplifiedFrom == b.simplifiedFrom && a.traditionalTo == b.traditionalTo &&
         a.pinyin.tone == b.pinyin.tone && a.pinyin.separator == b.pinyin.separator &&
         a.pinyin.capitalize == b.pinyin.capitalize && a.pinyin.initialsOnly == b.pinyin.initialsOnly &&
         a.pinyin.asciiOnly == b.pinyin.asciiOnly && a.halfWidthPunctuation == b.halfWidthPunctuation;
}

}  // namespace

class TFrmChineseTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithItsCaptionsPlacesAndDefaults() {
    ScriptedInteraction ui;
    TFrmChinese d(ui, ChineseConversionOptions{});
    QCOMPARE(d.windowTitle(), QStringLiteral("中文转换"));
    CheckPlaces(d);
    QCOMPARE(Find<QGroupBox>(d, "GroupBox1")->title(), QStringLiteral("转换方式"));
    const QStringList radioTexts = {"繁体 → 简体", "简体 → 繁体", "汉字 → 拼音", "全角 → 半角"};
    for (int i = 0; i < 4; ++i) QCOMPARE(Find<QRadioButton>(d, kRadios[i])->text(), radioTexts[i]);
    const QStringList variants = {"通用", "台湾正体（含台湾用语）", "香港繁体"};
    QCOMPARE(ComboItems(Find<QComboBox>(d, "CmbSimplifiedFrom")), variants);
    QCOMPARE(ComboItems(Find<QComboBox>(d, "CmbTraditionalTo")), variants);
    QCOMPARE(ComboItems(Find<QComboBox>(d, "CmbTone")), (QStringList{"不标", "符号", "数字"}));
    QCOMPARE(ComboItems(Find<QComboBox>(d, "CmbSeparator")), (QStringList{"无", "空格", "_", "-"}));
    QCOMPARE(Find<QLabel>(d, "StaticText3")->text(), QStringLiteral("声调"));
    QCOMPARE(Find<QLabel>(d, "StaticText4")->text(), QStringLiteral("分隔"));
    QCOMPARE(Find<QCheckBox>(d, "ChbCapitalize")->text(), QStringLiteral("首字母大写"));
    QCOMPARE(Find<QCheckBox>(d, "ChbInitials")->text(), QStringLiteral("只用首字母"));
    QCOMPARE(Find<QCheckBox>(d, "ChbPunctuation")->text(), QStringLiteral("中文标点也转换"));
    QCOMPARE(Find<QCheckBox>(d, "ChbAsciiOnly")->text(), QStringLiteral("结果只含 ASCII 字符"));
    // ASCII only starts checked, so the default options must have asciiOnly set for the comparison
    // two lines down to hold.
    QVERIFY(Find<QCheckBox>(d, "ChbAsciiOnly")->isChecked());
    // No combo accepts typed text, so each index always names one of the listed items.
    for (QComboBox* box : d.findChildren<QComboBox*>()) QVERIFY(!box->isEditable());
    // The defaults: 繁体 → 简体 通用, no tones, no separator, nothing checked.
    QVERIFY(Same(Shown(d), ChineseConversionOptions{}));
    QVERIFY(Find<QComboBox>(d, "CmbTone")->isEnabled());
    QCOMPARE(TabOrder(d, "RBtnToSimplified"),
             (QStringList{"RBtnToSimplified", "CmbSimplifiedFrom", "RBtnToTraditional", "CmbTraditionalTo",
                          "RBtnPinyin", "CmbTone", "CmbSeparator", "ChbCapitalize", "ChbInitials", "ChbAsciiOnly",
                          "RBtnHalfWidth", "ChbPunctuation", "BtnOK", "BtnCancel"}));
  }

  // The dialog opens with the choices it is given, and OK hands over what it
  // shows; the same choices round trip for every conversion.
  void opensWithTheLastChoicesAndOkHandsThemOver() {
    ChineseConversionOptions pinyin;
    pinyin.conversion = ChineseConversion::ToPinyin;
    pinyin.simplifiedFrom = ChineseVariant::HongKong;
    pinyin.traditionalTo = ChineseVariant::Taiwan;
    // Brace order follows Shown's pinyin fields: tone, separator, capitalize, initialsOnly,
    // asciiOnly. The next set pairs tone marks with ASCII only, which is allowed only because
    // initials are on.
    pinyin.pinyin = {PinyinTone::Number, "_", true, false, false};
    ChineseConversionOptions initials = pinyin;
    initials.pinyin = {PinyinTone::Mark, " ", false, true, true};
    ChineseConversionOptions halfWidth;
    halfWidth.conversion = ChineseConversion::ToHalfWidth;
    halfWidth.halfWidthPunctuation = true;
    ChineseConversionOptions traditional;
    traditional.conversion = ChineseConversion::ToTraditional;
    traditional.traditionalTo = ChineseVariant::HongKong;
    // The defaults close the list, so a dialog opened on them must also hand them back unchanged.
    for (const ChineseConversionOptions& last :
         {pinyin, initials, halfWidth, traditional, ChineseConversionOptions{}}) {
      ScriptedInteraction ui;
      TFrmChinese d(ui, last);
      QVERIFY(Same(Shown(d), last));
      // Tones mean nothing for initials.
      QCOMPARE(Find<QComboBox>(d, "CmbTone")->isEnabled(), !last.pinyin.initialsOnly);
      // None of the five cases pairs tone marks with full pinyin, so the ASCII box stays enabled
      // in all of them.
      QVERIFY(Find<QCheckBox>(d, "ChbAsciiOnly")->isEnabled());
      Find<QPushButton>(d, "BtnOK")->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QVERIFY(Same(d.Options, last));
      QVERIFY(ui.messages.empty());
    }
  }

  // Tone marks are no ASCII: with them, the box is off and hands over no.
  void toneMarksLeaveNoAsciiResult() {
    ScriptedInteraction ui;
    TFrmChinese d(ui, ChineseConversionOptions{});
    auto* ascii = Find<QCheckBox>(d, "ChbAsciiOnly");
    Find<QComboBox>(d, "CmbTone")->setCurrentIndex(1);  // 符号
    // Marks cannot be ASCII, so choosing them greys out the box. Turning initials on enables it
    // again, because initials carry no tones.
    QVERIFY(!ascii->isEnabled());
    Find<QCheckBox>(d, "ChbInitials")->setChecked(true);
    QVERIFY(ascii->isEnabled());
    Find<QCheckBox>(d, "ChbInitials")->setChecked(false);
    Find<QPushButton>(d, "BtnOK")->click();
    // Back on full pinyin with marks, the box is off again, so OK hands over false even though the
    // box was checked when the dialog opened.
    QVERIFY(!d.Options.pinyin.asciiOnly);
    QCOMPARE(d.Options.pinyin.tone, PinyinTone::Mark);
  }

  // The options chosen reach the choice; initials only leave no tone to choose.
  void theOptionsChosenReachTheChoice() {
    ScriptedInteraction ui;
    TFrmChinese d(ui, ChineseConversionOptions{});
    // Shown so that focus and key presses reach the combo.
    d.show();
    Find<QCheckBox>(d, "ChbPunctuation")->click();
    Find<QCheckBox>(d, "ChbInitials")->click();
    QVERIFY(!Find<QComboBox>(d, "CmbTone")->isEnabled());
    auto* variant = Find<QComboBox>(d, "CmbTraditionalTo");
    variant->setFocus();
    // Down moves from 通用 to the Taiwan item. Touched last, the traditional variant's combo decides
    // the conversion, while the initials and punctuation settings changed earlier are kept.
    QTest::keyClick(variant, Qt::Key_Down);
    Find<QPushButton>(d, "BtnOK")->click();
    QCOMPARE(d.Options.conversion, ChineseConversion::ToTraditional);
    QCOMPARE(d.Options.traditionalTo, ChineseVariant::Taiwan);
    QVERIFY(d.Options.pinyin.initialsOnly);
    QVERIFY(d.Options.halfWidthPunctuation);
  }
};

QTEST_MAIN(TFrmChineseTest)
#include "TFrmChineseTest.moc"

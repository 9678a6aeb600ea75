/*
 * Checks the date-and-time naming dialog: its captions, defaults and focus order, the live preview
 * of the chosen format, and what OK hands over in Options. Every test builds a fresh TFrmDateTime
 * on a ScriptedInteraction, whose recorded messages show whether the dialog warned. The preview is
 * drawn from the current time, so each check reads the clock before the dialog acts and accepts
 * either of two renderings.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <ctime>

#include "dialogs/UFrmDateTime.h"
#include "support/ComboItems.h"
#include "support/DialogChecks.h"
#include "support/PinnedTimeZone.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

namespace {

// The format on the current time, read before and after the preview was
// made: one of them is what it shows, even across the turn of a second.
QStringList NowIn(const char* format, std::time_t before) {
  // Holds the rendering at before and at the moment of the call. When no second has turned, both
  // entries are equal, which contains() does not mind.
  QStringList texts;
  for (const std::time_t t : {before, std::time(nullptr)})
    texts << QString::fromStdString(FormatClockTime(format, *LocalClockTime(t)));
  return texts;
}

// The preview label's text, found by object name as every other widget here is.
QString Preview(TFrmDateTime& d) { return d.findChild<QLabel*>("TxtPreview")->text(); }

}  // namespace

class TFrmDateTimeTest : public QObject {
  Q_OBJECT

  const PinnedTimeZone china_{"CST-8"};

 private slots:
  void opensWithItsCaptionsPlacesAndDefaults() {
    ScriptedInteraction ui;
    // Read before construction, since the dialog may fill its preview while it is being built.
    const std::time_t before = std::time(nullptr);
    TFrmDateTime d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("日期时间命名"));
    CheckPlaces(d);
    const struct {
      const char* name;
      QString title;
    } boxes[] = {{"GroupBox1", QStringLiteral("时间来源")},
                 {"GroupBox2", QStringLiteral("格式")},
                 {"GroupBox3", QStringLiteral("用法")},
                 {"GroupBox4", QStringLiteral("同一时间的文件")}};
    // Each group box is found by its object name and must carry exactly the caption listed with
    // it.
    for (const auto& box : boxes) QCOMPARE(d.findChild<QGroupBox*>(box.name)->title(), box.title);
    const struct {
      const char* name;
      QString text;
      bool checked;
    } buttons[] = {{"RBtnTaken", QStringLiteral("拍摄时间"), true},
                   {"RBtnModified", QStringLiteral("修改时间"), false},
                   {"RBtnReplace", QStringLiteral("替换文件名"), true},
                   {"RBtnBefore", QStringLiteral("加在文件名前"), false},
                   {"RBtnAfter", QStringLiteral("加在文件名后"), false},
                   {"ChbNumberSame", QStringLiteral("依次加上 _1、_2…"), true}};
    // Both text and checked state are compared, so the defaults checked are: time taken as the
    // source, replace the name, and numbering on.
    for (const auto& button : buttons) {
      auto* b = d.findChild<QAbstractButton*>(button.name);
      QCOMPARE(b->text(), button.text);
      QCOMPARE(b->isChecked(), button.checked);
    }
    auto* format = d.findChild<QComboBox*>("CmbFormat");
    QVERIFY(format->isEditable());
    // The four built-in formats in order; the first is also the current one.
    QCOMPARE(ComboItems(format), (QStringList{"yyyyMMdd_HHmmss", "yyyy-MM-dd HH.mm.ss",
                                              QStringLiteral("yyyy年MM月dd日 HH时mm分ss秒"), "yyyyMMdd"}));
    QCOMPARE(format->currentText(), QStringLiteral("yyyyMMdd_HHmmss"));
    QVERIFY(NowIn("yyyyMMdd_HHmmss", before).contains(Preview(d)));
    auto* preview = d.findChild<QLabel*>("TxtPreview");
    // The preview is drawn in mid grey, read through the label's own foreground role.
    QCOMPARE(preview->palette().color(preview->foregroundRole()), QColor(128, 128, 128));
    // The editable drop-down list hands the focus on to its own text box.
    auto* fallback = d.findChild<QComboBox*>("CmbNoTakenTime");
    QCOMPARE(ComboItems(fallback), (QStringList{QStringLiteral("用文件名中的时间，再用修改时间"),
                                                QStringLiteral("只用修改时间"), QStringLiteral("保持原名")}));
    // Index 0, the first fallback choice, is the default.
    QCOMPARE(fallback->currentIndex(), 0);
    QCOMPARE(d.findChild<QLabel*>("StaticText1")->text(), QStringLiteral("没有拍摄时间时"));
    // The label is tied to the drop-down list it captions.
    QCOMPARE(d.findChild<QLabel*>("StaticText1")->buddy(), fallback);
    // The walk starts at the first radio button and follows the focus chain; the empty entry
    // stands for the format list's unnamed text box.
    QCOMPARE(TabOrder(d, "RBtnTaken"),
             (QStringList{"RBtnTaken", "CmbNoTakenTime", "RBtnModified", "CmbFormat", "", "RBtnReplace", "RBtnBefore",
                          "RBtnAfter", "ChbNumberSame", "BtnOK", "BtnCancel"}));
  }

  // The preview follows the drop-down list and the typing, and tells what is
  // wrong with a format that cannot name files.
  void thePreviewShowsTheFormatOnTheCurrentTime() {
    ScriptedInteraction ui;
    TFrmDateTime d(ui);
    auto* format = d.findChild<QComboBox*>("CmbFormat");
    std::time_t before = std::time(nullptr);
    // Index 2 is the third built-in format, the one with Chinese units.
    format->setCurrentIndex(2);
    QVERIFY(NowIn("yyyy年MM月dd日 HH时mm分ss秒", before).contains(Preview(d)));
    // The clock is read again for each change, since each change makes a new preview.
    before = std::time(nullptr);
    // A typed format that is not in the list gets a preview too.
    format->setEditText(QStringLiteral("照片 yy-M-d H"));
    QVERIFY(NowIn("照片 yy-M-d H", before).contains(Preview(d)));
    // A format holding a slash is refused, and the preview shows the refusal text instead of a
    // time.
    format->setEditText("yyyy/MM");
    QCOMPARE(Preview(d), QStringLiteral("时间格式不能包含“/”。"));
    // An empty format gets its own refusal text.
    format->setEditText("");
    QCOMPARE(Preview(d), QStringLiteral("请输入时间格式。"));
    QCOMPARE(format->count(), 4);  // typing adds no item
  }

  void okHandsOverTheChoices() {
    const struct {
      const char* source;
      QString format;  // typed
      const char* placement;
      bool number;
      TimeSource wantSource;
      TimePlacement wantPlacement;
    } choices[] = {{"RBtnTaken", "yyyyMMdd_HHmmss", "RBtnReplace", true, TimeSource::Taken, TimePlacement::Replace},
                   {"RBtnModified", QStringLiteral(" 照片 yyyy "), "RBtnBefore", false, TimeSource::Modified,
                    TimePlacement::Before},
                   {"RBtnTaken", "_HHmm", "RBtnAfter", true, TimeSource::Taken, TimePlacement::After}};
    // A new dialog for each case, so no choice from an earlier case carries over.
    for (const auto& c : choices) {
      ScriptedInteraction ui;
      TFrmDateTime d(ui);
      d.findChild<QRadioButton*>(c.source)->setChecked(true);
      // Typing goes through setEditText and not the list, so the second and third formats reach
      // Options as free text.
      d.findChild<QComboBox*>("CmbFormat")->setEditText(c.format);
      d.findChild<QRadioButton*>(c.placement)->setChecked(true);
      d.findChild<QCheckBox*>("ChbNumberSame")->setChecked(c.number);
      // click() runs the OK handler at once, so result() and Options can be checked right after
      // it.
      d.findChild<QPushButton*>("BtnOK")->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      // An accepted format raises no warning.
      QVERIFY(ui.messages.empty());
      QCOMPARE(d.Options.Source, c.wantSource);
      QCOMPARE(d.Options.Format, c.format.toStdString());  // as typed, blanks included
      QCOMPARE(d.Options.Placement, c.wantPlacement);
      QCOMPARE(d.Options.NumberSameTimes, c.number);
    }
  }

  void aFormatThatCannotNameFilesKeepsTheDialogOpen() {
    const struct {
      QString format;
      QString message;
    } cases[] = {{"", QStringLiteral("请输入时间格式。")}, {"yyyy/MM/dd", QStringLiteral("时间格式不能包含“/”。")}};
    for (const auto& c : cases) {
      ScriptedInteraction ui;
      TFrmDateTime d(ui);
      // Shown and made active so that the focus can be checked.
      d.show();
      QVERIFY(QTest::qWaitForWindowActive(&d));
      // The focus is put elsewhere first, so finding it on the format list later proves that the
      // refusal moved it there.
      d.findChild<QRadioButton*>("RBtnModified")->setFocus();
      d.findChild<QComboBox*>("CmbFormat")->setEditText(c.format);
      d.findChild<QPushButton*>("BtnOK")->click();
      // Each refused OK gives exactly one warning.
      QCOMPARE(ui.messages.size(), size_t(1));
      QCOMPARE(ui.messages[0].icon, Interaction::Icon::Warning);
      QCOMPARE(ui.messages[0].title, QStringLiteral("提示"));
      QCOMPARE(ui.messages[0].text, c.message);
      QVERIFY(d.isVisible());
      // The dialog stays open and its result stays Rejected, the value a QDialog starts with.
      QCOMPARE(d.result(), int(QDialog::Rejected));
      QCOMPARE(QApplication::focusWidget(), d.findChild<QComboBox*>("CmbFormat"));
      // The refused text is left as typed, for the user to correct.
      QCOMPARE(d.findChild<QComboBox*>("CmbFormat")->currentText(), c.format);
    }
  }

  // The choice for files without a time taken goes with the time taken: the
  // drop-down list is off while the modification time is chosen.
  void theChoiceWithoutATimeTakenIsHandedOver() {
    // Items 1 and 2 of the fallback list must map to Modified and Keep.
    for (const auto& [index, want] : {std::pair{1, TakenFallback::Modified}, {2, TakenFallback::Keep}}) {
      ScriptedInteraction ui;
      TFrmDateTime d(ui);
      auto* fallback = d.findChild<QComboBox*>("CmbNoTakenTime");
      // The fallback is picked before the source is switched, so the test shows the choice
      // surviving the list being disabled and enabled again.
      fallback->setCurrentIndex(index);
      d.findChild<QRadioButton*>("RBtnModified")->setChecked(true);
      QVERIFY(!fallback->isEnabled());
      d.findChild<QRadioButton*>("RBtnTaken")->setChecked(true);
      QVERIFY(fallback->isEnabled());
      d.findChild<QPushButton*>("BtnOK")->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      // Taken is the source again when OK is pressed, so the fallback is the one in force.
      QCOMPARE(d.Options.Source, TimeSource::Taken);
      QCOMPARE(d.Options.Fallback, want);
      QVERIFY(ui.messages.empty());
    }
  }
};

QTEST_MAIN(TFrmDateTimeTest)
#include "TFrmDateTimeTest.moc"

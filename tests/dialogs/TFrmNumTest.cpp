/*
 * Qt Test cases for the numbering dialog. They check the fresh dialog's captions, default mode,
 * empty name boxes, start and step of 1, and a fixed digits list of 1 to 20. They also check
 * widget places and tab order. OK on the defaults and on every mode must hand back the parsed
 * numbers and the raw texts in Options. A data-driven case checks that the start is validated
 * before the step, with one warning, focus on the faulty box and the dialog left open with the
 * typed texts.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dialogs/UFrmNum.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

namespace {

// Tries a line edit first, then any button, then falls back to a label of that name.
QString TextOf(QDialog& d, const char* name) {
  if (auto* edit = d.findChild<QLineEdit*>(name)) return edit->text();
  if (auto* button = d.findChild<QAbstractButton*>(name)) return button->text();
  return d.findChild<QLabel*>(name)->text();
}

}  // namespace

class TFrmNumTest : public QObject {
  Q_OBJECT

 private slots:
  void freshDialogShowsItsDefaultsAndLayout() {
    ScriptedInteraction ui;
    TFrmNum d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("数字编号"));
    // Each entry is "objectName=caption"; the caption is everything after the first '=', so blanks
    // around it are part of the expected text.
    const QStringList captions = {"GroupBox1=改名方式",
                                  "RBtnM1=方式一",
                                  "StaticText1= \uFF0B 数字",
                                  "RBtnM2=方式二",
                                  "StaticText2=文件名 \uFF0B 数字",
                                  "RBtnM3=方式三",
                                  "StaticText3= 数字 \uFF0B",
                                  "RBtnM4=方式四",
                                  "StaticText4= 数字 \uFF0B 文件名",
                                  "GroupBox2=设置",
                                  "StaticText5=起始编号",
                                  "StaticText6=编号位数",
                                  "StaticText7=编号增量",
                                  "BtnOK=确定",
                                  "BtnCancel=取消"};
    for (const QString& entry : captions) {
      const QString name = entry.section('=', 0, 0);
      const QString caption = entry.section('=', 1);
      // Group boxes carry their caption as a title rather than as text.
      if (name.startsWith("GroupBox"))
        QCOMPARE(d.findChild<QGroupBox*>(name)->title(), caption);
      else
        QCOMPARE(TextOf(d, name.toLatin1().constData()), caption);
    }
    QVERIFY(d.findChild<QRadioButton*>("RBtnM1")->isChecked());
    for (const char* other : {"RBtnM2", "RBtnM3", "RBtnM4"}) QVERIFY(!d.findChild<QRadioButton*>(other)->isChecked());
    QCOMPARE(TextOf(d, "TxtFileName1"), QString());
    QCOMPARE(TextOf(d, "TxtFileName2"), QString());
    QCOMPARE(TextOf(d, "TxtNumStart"), QString("1"));
    QCOMPARE(TextOf(d, "TxtNumInc"), QString("1"));
    auto* digits = d.findChild<QComboBox*>("CmbNumBit");
    // The digits choice is a fixed, non-editable list "1" to "20" starting on "1".
    QVERIFY(!digits->isEditable());
    QCOMPARE(digits->count(), 20);
    for (int i = 0; i < 20; ++i) QCOMPARE(digits->itemText(i), QString::number(i + 1));
    QCOMPARE(digits->currentIndex(), 0);

    CheckPlaces(d);
    const QStringList order = {"RBtnM1",      "TxtFileName1", "RBtnM2",    "RBtnM3", "TxtFileName2", "RBtnM4",
                               "TxtNumStart", "CmbNumBit",    "TxtNumInc", "BtnOK",  "BtnCancel"};
    QCOMPARE(TabOrder(d, qPrintable(order.front())), order);
  }

  // With nothing changed, OK gives start 1, one digit, step 1, both texts empty and mode 1.
  void okOnTheDefaultsGivesTheDefaultParameters() {
    ScriptedInteraction ui;
    TFrmNum d(ui);
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.Options.Start, 1);
    QCOMPARE(d.Options.Digits, 1);
    QCOMPARE(d.Options.Step, 1);
    QCOMPARE(d.Options.Text1, std::string());
    QCOMPARE(d.Options.Text2, std::string());
    QCOMPARE(d.Options.Mode, 1);
    QVERIFY(ui.messages.empty());
  }

  void okHandsBackEveryChoiceAndTheTextsAsTyped() {
    const char* modes[] = {"RBtnM1", "RBtnM2", "RBtnM3", "RBtnM4"};
    for (int mode = 1; mode <= 4; ++mode) {
      ScriptedInteraction ui;
      TFrmNum d(ui);
      // Radio button modes[mode - 1] selects mode 1 to 4.
      d.findChild<QRadioButton*>(modes[mode - 1])->setChecked(true);
      d.findChild<QLineEdit*>("TxtFileName1")->setText(QStringLiteral(" 照片 "));
      d.findChild<QLineEdit*>("TxtFileName2")->setText(QStringLiteral("\t\\:*"));
      // " $10 " reads as 16: surrounding blanks are ignored and a leading '$' marks hexadecimal.
      d.findChild<QLineEdit*>("TxtNumStart")->setText(" $10 ");
      // Index 19 holds "20", which comes back as 20 digits.
      d.findChild<QComboBox*>("CmbNumBit")->setCurrentIndex(19);
      // "$FFFFFFFF" is accepted and comes back as -1, the 32-bit two's-complement value of
      // 0xFFFFFFFF, while the decimal 2147483648 is refused below.
      d.findChild<QLineEdit*>("TxtNumInc")->setText("$FFFFFFFF");
      d.findChild<QPushButton*>("BtnOK")->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QCOMPARE(d.Options.Mode, mode);
      QCOMPARE(d.Options.Start, 16);
      QCOMPARE(d.Options.Digits, 20);
      QCOMPARE(d.Options.Step, -1);
      // Both texts come back exactly as typed, blanks, tab, backslash and all.
      QCOMPARE(d.Options.Text1, std::string(" 照片 "));
      QCOMPARE(d.Options.Text2, std::string("\t\\:*"));
    }
  }

  // Rows with a message expect that warning and focus on the named box; rows without one expect
  // acceptance.
  void okValidatesTheStartBeforeTheStep_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<QString>("focus");

    const QString badStart = QStringLiteral("起始编号不正确，请重新输入整数。");
    const QString badStep = QStringLiteral("编号增量不正确，请重新输入不为0的整数。");
    QTest::newRow("start empty") << ""
                                 << "1" << badStart << "TxtNumStart";
    QTest::newRow("start letters") << "abc"
                                   << "1" << badStart << "TxtNumStart";
    // 2147483648 is one past the largest 32-bit int, so it is refused.
    QTest::newRow("start out of range") << "2147483648"
                                        << "1" << badStart << "TxtNumStart";
    QTest::newRow("start with inner blank") << "1 2"
                                            << "1" << badStart << "TxtNumStart";
    // Full-width digits and the ideographic space U+3000 are neither parsed as digits nor trimmed
    // as blanks.
    QTest::newRow("start in full-width digits") << QStringLiteral("１２") << "1" << badStart << "TxtNumStart";
    QTest::newRow("start framed by U+3000") << QStringLiteral("\u300012\u3000") << "1" << badStart << "TxtNumStart";
    // With both values wrong only the start warning is raised, which proves the start is checked
    // first.
    QTest::newRow("start and step both wrong") << "x"
                                               << "0" << badStart << "TxtNumStart";
    QTest::newRow("step zero") << "1"
                               << "0" << badStep << "TxtNumInc";
    // "-0" and "$0" are zero too, so they are refused like "0".
    QTest::newRow("step minus zero") << "1"
                                     << "-0" << badStep << "TxtNumInc";
    QTest::newRow("step hex zero") << "1"
                                   << "$0" << badStep << "TxtNumInc";
    QTest::newRow("step empty") << "1"
                                << "" << badStep << "TxtNumInc";
    QTest::newRow("step letters") << "1"
                                  << "abc" << badStep << "TxtNumInc";
    QTest::newRow("step out of range") << "1"
                                       << "2147483648" << badStep << "TxtNumInc";
    // A tab and spaces around either value are trimmed before parsing.
    QTest::newRow("blanks around both") << " \t-7 "
                                        << " 2 "
                                        << ""
                                        << "";
    // The smallest 32-bit int is accepted as a start, and a "0x" prefix is read as hexadecimal
    // like '$'.
    QTest::newRow("smallest start, hex step") << "-2147483648"
                                              << "0x10"
                                              << ""
                                              << "";
  }

  void okValidatesTheStartBeforeTheStep() {
    QFETCH(QString, start);
    QFETCH(QString, step);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedInteraction ui;
    TFrmNum d(ui);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Focus is first put on another box, so the later focus check shows the dialog moved it.
    d.findChild<QLineEdit*>("TxtFileName1")->setFocus();
    d.findChild<QLineEdit*>("TxtNumStart")->setText(start);
    d.findChild<QLineEdit*>("TxtNumInc")->setText(step);
    d.findChild<QPushButton*>("BtnOK")->click();
    if (message.isEmpty()) {
      QVERIFY(ui.messages.empty());
      QCOMPARE(d.result(), int(QDialog::Accepted));
      return;
    }
    QCOMPARE(ui.messages.size(), size_t(1));
    QCOMPARE(ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ui.messages[0].text, message);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The dialog stays open with everything typed.
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // A refused OK leaves both boxes holding exactly what was typed.
    QCOMPARE(d.findChild<QLineEdit*>("TxtNumStart")->text(), start);
    QCOMPARE(d.findChild<QLineEdit*>("TxtNumInc")->text(), step);
  }
};

QTEST_MAIN(TFrmNumTest)
#include "TFrmNumTest.moc"

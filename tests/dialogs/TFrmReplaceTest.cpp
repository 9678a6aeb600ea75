/*
 * Tests the replace dialog TFrmReplace with Qt Test, driving it through a ScriptedInteraction that
 * records warnings instead of showing them. Each test fills the line edits and check boxes found
 * by object name, clicks BtnOK, and then reads result(), the fields of Options and the recorded
 * messages. The regex cases set Options.UseRegex before show() and expect ChbRegex to reflect it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/UFrmReplace.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

class TFrmReplaceTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithItsCaptionsPlacesAndDefaults() {
    ScriptedInteraction ui;
    TFrmReplace d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("字符替换"));
    CheckPlaces(d);
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("替换方式"));
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox2")->title(), QStringLiteral("设置"));
    QCOMPARE(d.findChild<QLabel*>("StaticText6")->text(), QStringLiteral("原字符"));
    QCOMPARE(d.findChild<QLabel*>("StaticText2")->text(), QStringLiteral("替换成"));
    auto* box = d.findChild<QCheckBox*>("ChbIgnoreCase");
    QCOMPARE(box->text(), QStringLiteral("忽略大小写"));  // checked ignores letter case, and says so
    QVERIFY(box->isChecked());
    auto* regex = d.findChild<QCheckBox*>("ChbRegex");
    QCOMPARE(regex->text(), QStringLiteral("使用正则表达式"));
    QVERIFY(!regex->isChecked());
    QVERIFY(d.findChild<QLineEdit*>("TxtOld")->text().isEmpty());
    QVERIFY(d.findChild<QLineEdit*>("TxtNew")->text().isEmpty());
    // TabOrder walks the focus chain from TxtOld and keeps only the names of controls that take
    // Tab focus.
    QCOMPARE(TabOrder(d, "TxtOld"),
             (QStringList{"TxtOld", "TxtNew", "ChbIgnoreCase", "ChbRegex", "BtnOK", "BtnCancel"}));
  }

  void okHandsOverTheTextsAsTypedAndTheCheckBoxAsTheFlag() {
    ScriptedInteraction ui;
    TFrmReplace d(ui);
    const QString longText(40000, QChar(u'x'));
    // The leading and trailing spaces must come back in Options.Search, so the text is not
    // trimmed.
    d.findChild<QLineEdit*>("TxtOld")->setText(" 照片 ");
    d.findChild<QLineEdit*>("TxtNew")->setText(longText);
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.Options.Search, std::string(" 照片 "));
    QCOMPARE(d.Options.Replacement, longText.toStdString());  // no length limit
    QVERIFY(d.Options.IgnoreCase);

    // This second dialog shares ui, so the final empty-messages check covers both dialogs.
    TFrmReplace unchecked(ui);
    unchecked.findChild<QCheckBox*>("ChbIgnoreCase")->setChecked(false);
    unchecked.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(unchecked.result(), int(QDialog::Accepted));
    QVERIFY(unchecked.Options.Search.empty());  // an empty search text is accepted
    QVERIFY(!unchecked.Options.IgnoreCase);
    QVERIFY(ui.messages.empty());
  }

  // The caller hands over the last choice; OK hands back the box's state.
  void theRegexBoxShowsTheCallersChoice() {
    ScriptedInteraction ui;
    TFrmReplace d(ui);
    d.Options.UseRegex = true;
    d.show();
    auto* regex = d.findChild<QCheckBox*>("ChbRegex");
    QVERIFY(regex->isChecked());
    d.findChild<QLineEdit*>("TxtOld")->setText("IMG_(\\d+)");
    d.findChild<QLineEdit*>("TxtNew")->setText("照片$1");
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(d.Options.UseRegex);
    QCOMPARE(d.Options.Search, std::string("IMG_(\\d+)"));

    TFrmReplace plain(ui);
    plain.Options.UseRegex = true;
    plain.show();
    // Unchecking after show() checks that OK reads the box at click time rather than the caller's
    // UseRegex.
    plain.findChild<QCheckBox*>("ChbRegex")->setChecked(false);
    plain.findChild<QLineEdit*>("TxtOld")->setText("(");  // a plain text: no expression to check
    plain.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(plain.result(), int(QDialog::Accepted));
    QVERIFY(!plain.Options.UseRegex);
    QVERIFY(ui.messages.empty());
  }

  // A refused expression or replacement: ICU's reason and the place, and the
  // dialog stays open with the texts kept and the cursor behind the fault.
  void refusedRegexKeepsTheDialogOpen_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("cursor");
    // The emoji is one character in the message but two UTF-16 units in the line edit, so the
    // expected cursor 4 is the end of the text "😀[a".
    QTest::newRow("open bracket after an emoji")
        << QStringLiteral("😀[a") << "x"
        << QStringLiteral("正则表达式有误：缺少“]”（U_REGEX_MISSING_CLOSE_BRACKET），位置：第 3 个字符处。") << "TxtOld"
        << 4;
    // "(a)" has only one group, so "$2" is refused; cursor 2 is just after the "$", which the
    // message names as the second character.
    QTest::newRow("missing group") << "(a)" << QStringLiteral("照$2")
                                   << QStringLiteral("替换文字有误：表达式中没有第 2 组（第 2 个字符处）。") << "TxtNew"
                                   << 2;
  }

  void refusedRegexKeepsTheDialogOpen() {
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(int, cursor);
    ScriptedInteraction ui;
    TFrmReplace d(ui);
    d.Options.UseRegex = true;
    d.show();
    // QApplication::focusWidget() reports only a widget in the active window, so the focus check
    // below needs the dialog active first.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.findChild<QLineEdit*>("TxtOld")->setText(search);
    d.findChild<QLineEdit*>("TxtNew")->setText(replacement);
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(ui.messages.size(), size_t(1));
    QCOMPARE(ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ui.messages[0].text, message);
    QVERIFY(d.isVisible());
    // The dialog was never accepted, so result() stays Rejected while it remains visible.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(d.findChild<QLineEdit*>("TxtOld")->text(), search);
    QCOMPARE(d.findChild<QLineEdit*>("TxtNew")->text(), replacement);
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(box);
    QCOMPARE(box->objectName(), focus);
    QCOMPARE(box->cursorPosition(), cursor);
  }
};

// QTEST_MAIN supplies main() and the QApplication the widgets need; the class is declared in this
// .cpp with Q_OBJECT, so its moc output is included here.
QTEST_MAIN(TFrmReplaceTest)
#include "TFrmReplaceTest.moc"

/*
 * Checks the prefix and suffix dialog: its captions, its empty starting texts and its tab order.
 * OK must accept and hand both texts back in Options, trimmed at the ends. No row draws a warning,
 * so characters that other file systems refuse pass through unchanged.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/UFrmFix.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

class TFrmFixTest : public QObject {
  Q_OBJECT

 private slots:
  void freshDialogShowsItsCaptionsAndLayout() {
    ScriptedInteraction ui;
    TFrmFix d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("前缀后缀"));
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("改名方式"));
    QCOMPARE(d.findChild<QLabel*>("StaticText1")->text(), QStringLiteral("加前缀"));
    QCOMPARE(d.findChild<QLabel*>("StaticText2")->text(), QStringLiteral("加后缀"));
    QCOMPARE(d.findChild<QLabel*>("StaticText3")->text(), QStringLiteral("\uFF0B文件名"));
    QCOMPARE(d.findChild<QLabel*>("StaticText4")->text(), QStringLiteral("文件名 \uFF0B"));
    QCOMPARE(d.findChild<QLineEdit*>("TxtPrefix")->text(), QString());
    QCOMPARE(d.findChild<QLineEdit*>("TxtSuffix")->text(), QString());
    CheckPlaces(d);
    const QStringList order = {"TxtPrefix", "TxtSuffix", "BtnOK", "BtnCancel"};
    // qPrintable turns the first name into the char pointer TabOrder takes; the list it points
    // into stays alive for the whole call.
    QCOMPARE(TabOrder(d, qPrintable(order.front())), order);
  }

  void okHandsBackBothTextsTrimmed_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("wantPrefix");
    QTest::addColumn<QString>("wantSuffix");
    QTest::newRow("plain") << "new_"
                           << "_v2"
                           << "new_"
                           << "_v2";
    // Tab, carriage return and newline are trimmed as blanks are.
    QTest::newRow("blanks and controls around") << " \tnew_ "
                                                << "\r_v2\n"
                                                << "new_"
                                                << "_v2";
    QTest::newRow("inner blank stays") << " a b "
                                       << ""
                                       << "a b"
                                       << "";
    // Texts made only of blanks become empty and are still accepted.
    QTest::newRow("only blanks") << "   "
                                 << "\t"
                                 << ""
                                 << "";
    // U+3000 is kept at either end.
    QTest::newRow("ideographic blank stays") << QStringLiteral("\u3000前") << QStringLiteral("后\u3000")
                                             << QStringLiteral("\u3000前") << QStringLiteral("后\u3000");
    QTest::newRow("characters other systems refuse") << "a\\b:"
                                                     << "*?"
                                                     << "a\\b:"
                                                     << "*?";
  }

  void okHandsBackBothTextsTrimmed() {
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, wantPrefix);
    QFETCH(QString, wantSuffix);
    ScriptedInteraction ui;
    TFrmFix d(ui);
    d.findChild<QLineEdit*>("TxtPrefix")->setText(prefix);
    d.findChild<QLineEdit*>("TxtSuffix")->setText(suffix);
    // The dialog is never shown; clicking OK runs its handler all the same.
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(d.Options.Prefix), wantPrefix);
    QCOMPARE(QString::fromStdString(d.Options.Suffix), wantSuffix);
    QVERIFY(ui.messages.empty());
  }
};

QTEST_MAIN(TFrmFixTest)
#include "TFrmFixTest.moc"

/*
 * Tests TFrmCapital, which chooses upper or lower case through two radio buttons. Upper is checked
 * when the dialog opens, yet Options.ToUpper stays false until OK copies the shown choice into it.
 * The ScriptedInteraction is only handed to the constructors.
 */
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dialogs/UFrmCapital.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

class TFrmCapitalTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithItsCaptionsPlacesAndUpperCaseChosen() {
    ScriptedInteraction ui;
    TFrmCapital d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("字符大小写"));
    CheckPlaces(d);
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("修改方式"));
    QCOMPARE(d.findChild<QRadioButton*>("RBtnUpper")->text(), QStringLiteral("全部字符转换成大写"));
    QCOMPARE(d.findChild<QRadioButton*>("RBtnLower")->text(), QStringLiteral("全部字符转换成小写"));
    QVERIFY(d.findChild<QRadioButton*>("RBtnUpper")->isChecked());
    QVERIFY(!d.findChild<QRadioButton*>("RBtnLower")->isChecked());
    QVERIFY(!d.Options.ToUpper);  // until OK
    QCOMPARE(TabOrder(d, "RBtnUpper"), (QStringList{"RBtnUpper", "RBtnLower", "BtnOK", "BtnCancel"}));
  }

  void okHandsOverTheChosenCase() {
    ScriptedInteraction ui;
    TFrmCapital upper(ui);
    upper.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(upper.result(), int(QDialog::Accepted));
    QVERIFY(upper.Options.ToUpper);

    TFrmCapital lower(ui);
    // The radios exclude each other, so choosing lower unchecks upper, and OK must then hand over
    // false.
    lower.findChild<QRadioButton*>("RBtnLower")->click();
    QVERIFY(!lower.findChild<QRadioButton*>("RBtnUpper")->isChecked());
    lower.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(lower.result(), int(QDialog::Accepted));
    QVERIFY(!lower.Options.ToUpper);
  }
};

QTEST_MAIN(TFrmCapitalTest)
#include "TFrmCapitalTest.moc"

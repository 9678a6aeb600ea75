#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DialogChecks.h"
#include "ScriptedInteraction.h"
#include "UFrmReplace.h"

using namespace quenlo;

class TFrmReplaceTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithItsCaptionsPlacesAndDefaults() {
    ScriptedInteraction ui;
    TFrmReplace d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("字符替换"));
    CheckPlaces(d, {357, 272},
                  {{"GroupBox1", {16, 20, 325, 129}},
                   {"StaticText6", {35, 39, 40, 17}},
                   {"TxtOld", {86, 34, 200, 21}},
                   {"StaticText2", {35, 79, 40, 17}},
                   {"TxtNew", {86, 75, 200, 21}},
                   {"GroupBox2", {16, 160, 325, 57}},
                   {"ChbIgnoreCase", {35, 24, 97, 17}},
                   {"BtnOK", {177, 232, 75, 25}},
                   {"BtnCancel", {265, 232, 75, 25}}});
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("替换方式"));
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox2")->title(), QStringLiteral("设置"));
    QCOMPARE(d.findChild<QLabel*>("StaticText6")->text(), QStringLiteral("原字符"));
    QCOMPARE(d.findChild<QLabel*>("StaticText2")->text(), QStringLiteral("替换成"));
    auto* box = d.findChild<QCheckBox*>("ChbIgnoreCase");
    QCOMPARE(box->text(), QStringLiteral("忽略大小写"));  // checked ignores letter case, and says so
    QVERIFY(box->isChecked());
    QVERIFY(d.findChild<QLineEdit*>("TxtOld")->text().isEmpty());
    QVERIFY(d.findChild<QLineEdit*>("TxtNew")->text().isEmpty());
    QVERIFY(d.findChild<QPushButton*>("BtnOK")->isDefault());
    QCOMPARE(TabOrder(d, "TxtOld"),
             (QStringList{"TxtOld", "TxtNew", "ChbIgnoreCase", "BtnOK", "BtnCancel"}));
  }

  void okHandsOverTheTextsAsTypedAndTheCheckBoxAsTheFlag() {
    ScriptedInteraction ui;
    TFrmReplace d(ui);
    const QString longText(40000, QChar(u'x'));
    d.findChild<QLineEdit*>("TxtOld")->setText(" 照片 ");
    d.findChild<QLineEdit*>("TxtNew")->setText(longText);
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.OldText, std::string(" 照片 "));
    QCOMPARE(d.NewText, longText.toStdString());  // no length limit
    QVERIFY(d.IgnoreCase);

    TFrmReplace unchecked(ui);
    unchecked.findChild<QCheckBox*>("ChbIgnoreCase")->setChecked(false);
    unchecked.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(unchecked.result(), int(QDialog::Accepted));
    QVERIFY(unchecked.OldText.empty());  // an empty search text is accepted
    QVERIFY(!unchecked.IgnoreCase);
    QVERIFY(ui.messages.empty());
  }

  void cancelAndTheCloseBoxReject() {
    ScriptedInteraction ui;
    TFrmReplace d(ui);
    d.show();
    d.findChild<QPushButton*>("BtnCancel")->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    TFrmReplace closed(ui);
    closed.show();
    closed.setResult(-1);
    closed.close();
    QCOMPARE(closed.result(), int(QDialog::Rejected));
  }
};

QTEST_MAIN(TFrmReplaceTest)
#include "TFrmReplaceTest.moc"

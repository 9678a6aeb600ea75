/*
 * Checks the dialog for repairing garbled file names: the encoding list, the two repair check
 * boxes and their defaults, and the hint that also serves as the second box's accessible
 * description. OK must hand the three choices to Options. Every combination tried is accepted with
 * no message, even with both repairs off.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/UFrmGarbled.h"
#include "support/ComboItems.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

class TFrmGarbledTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithItsCaptionsPlacesAndDefaults() {
    ScriptedInteraction ui;
    TFrmGarbled d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("修复乱码文件名"));
    CheckPlaces(d);
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("源编码"));
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox2")->title(), QStringLiteral("修复内容"));
    auto* encoding = d.findChild<QComboBox*>("CmbEncoding");
    // Three encodings, in this order, with index 0 as the default.
    QCOMPARE(ComboItems(encoding), (QStringList{"GBK/GB18030", "Big5", "Shift-JIS"}));
    QCOMPARE(encoding->currentIndex(), 0);
    QVERIFY(!encoding->isEditable());
    auto* invalid = d.findChild<QCheckBox*>("ChbInvalidBytes");
    auto* misdecoded = d.findChild<QCheckBox*>("ChbMisdecoded");
    QCOMPARE(invalid->text(), QStringLiteral("名称中的非 UTF-8 字节"));
    QCOMPARE(misdecoded->text(), QStringLiteral("被误解码的名称"));
    // Both repairs start checked.
    QVERIFY(invalid->isChecked());
    QVERIFY(misdecoded->isChecked());
    const QString hint = QStringLiteral("名称曾被当作 Latin-1/Windows-1252 或 CP437 解码");
    QCOMPARE(d.findChild<QLabel*>("StaticText1")->text(), hint);
    // Screen readers explain the second kind of repair (the names of the
    // inputs are checked with those of every dialog).
    QCOMPARE(misdecoded->accessibleDescription(), hint);
    QCOMPARE(TabOrder(d, "CmbEncoding"),
             (QStringList{"CmbEncoding", "ChbInvalidBytes", "ChbMisdecoded", "BtnOK", "BtnCancel"}));
  }

  void okHandsOverTheChoices() {
    struct Choice {
      int item;
      bool invalid, misdecoded;
      SourceEncoding encoding;
    };
    // Each item index goes with its SourceEncoding. Index 0 appears twice, so the last row changes
    // only the boxes.
    const Choice choices[] = {{0, true, true, SourceEncoding::Gbk},
                              {1, false, true, SourceEncoding::Big5},
                              {2, true, false, SourceEncoding::ShiftJis},
                              {0, false, false, SourceEncoding::Gbk}};  // taken: the rule then changes nothing
    for (const Choice& c : choices) {
      ScriptedInteraction ui;
      TFrmGarbled d(ui);
      d.findChild<QComboBox*>("CmbEncoding")->setCurrentIndex(c.item);
      d.findChild<QCheckBox*>("ChbInvalidBytes")->setChecked(c.invalid);
      d.findChild<QCheckBox*>("ChbMisdecoded")->setChecked(c.misdecoded);
      d.findChild<QPushButton*>("BtnOK")->click();
      // Each combination is accepted with no warning.
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QCOMPARE(d.Options.Encoding, c.encoding);
      QCOMPARE(d.Options.RepairInvalidBytes, c.invalid);
      QCOMPARE(d.Options.RepairMisdecoded, c.misdecoded);
      QVERIFY(ui.messages.empty());
    }
  }
};

QTEST_MAIN(TFrmGarbledTest)
#include "TFrmGarbledTest.moc"

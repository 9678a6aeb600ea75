/*
 * Checks three small dialogs: importing new names from pasted or opened text, padding numbers to a
 * count of digits, and choosing how clashing names get a counter. The tests drive each dialog
 * through its buttons, feed file choices and read shown messages through a ScriptedInteraction,
 * and then read the dialog's public results. For the import dialog, the StaticSource label says
 * where the names came from and the TxtNames box holds them.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dialogs/UFrmImportNames.h"
#include "dialogs/UFrmPadNumbers.h"
#include "dialogs/UFrmResolveClashes.h"
#include "support/ScriptedInteraction.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// Text of the label that names the opened file and its encoding; it is empty when the box's own
// text is the list.
QString Source(QDialog& d) { return d.findChild<QLabel*>("StaticSource")->text(); }
QPlainTextEdit* Box(QDialog& d) { return d.findChild<QPlainTextEdit*>("TxtNames"); }

}  // namespace

class NameListDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // OK with an empty box shows a message asking to paste names or open a file, and ends Rejected.
  void importOpensWithItsDefaults() {
    ScriptedInteraction ui;
    RenameList list;
    TFrmImportNames d(ui, list);
    QCOMPARE(d.windowTitle(), QStringLiteral("从列表导入新名称"));
    QVERIFY(d.findChild<QRadioButton*>("RBtnInOrder")->isChecked());
    QVERIFY(d.findChild<QCheckBox*>("ChbKeepExt")->isChecked());
    QCOMPARE(d.findChild<QPushButton*>("BtnOpen")->text(), QStringLiteral("打开文件..."));
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(ui.messages.back().text, QStringLiteral("请先粘贴新名称，或打开一个文件。"));
    QCOMPARE(d.result(), int(QDialog::Rejected));
  }

  // A large file (here in UTF-16) shows its beginning only and cannot be
  // edited there; OK reads all of it.
  void aLargeFileIsReadWholeAndShownInPart() {
    ScriptedInteraction ui;
    TestDir dir;
    RenameList list;
    std::u16string text = u"\uFEFF";
    // Builds 1500 files in the list and one name line for each, n0 to n1499, each ASCII character
    // widened to one UTF-16 unit after the byte order mark.
    for (int i = 0; i < 1500; ++i) {
      list.AddFiles({dir.Path("f" + std::to_string(i) + ".txt")});
      for (const char c : "n" + std::to_string(i) + "\r\n") text += static_cast<char16_t>(c);
    }
    ui.filePicks.push_back(QString::fromStdString(
        dir.Touch("names.txt", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2))));
    TFrmImportNames d(ui, list);
    d.findChild<QPushButton*>("BtnOpen")->click();
    QCOMPARE(Source(d), QStringLiteral("已读取“names.txt”，编码：UTF-16 LE（只显示前 1000 行）"));
    QVERIFY(Box(d)->isReadOnly());
    // Only the first 1000 of the 1500 lines are shown, and the box is read-only so that the cut
    // text cannot be edited as if it were all of it.
    QCOMPARE(Box(d)->blockCount(), 1000);
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // OK still reads the whole file: one assignment per line, the last being n1499.
    QCOMPARE(d.Reading.assignments.size(), std::size_t(1500));
    QCOMPARE(d.Reading.assignments.back().name, std::string("n1499"));
  }

  // Typing into the box after a file was opened makes the box the list.
  void anEditedBoxReplacesTheFile() {
    ScriptedInteraction ui;
    TestDir dir;
    RenameList list;
    list.AddFiles({"/p/a.txt"});
    ui.filePicks.push_back(QString::fromStdString(dir.Touch("names.csv", "x\n")));
    TFrmImportNames d(ui, list);
    d.findChild<QPushButton*>("BtnOpen")->click();
    QCOMPARE(Source(d), QStringLiteral("已读取“names.csv”，编码：UTF-8"));
    // Changing the box's text clears the source label, and OK then takes the box's single line in
    // place of the file's.
    Box(d)->setPlainText("y");
    QVERIFY(Source(d).isEmpty());
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(d.Reading.assignments.front().name, std::string("y"));
  }

  void filesThatAreNoTextAreRefused() {
    ScriptedInteraction ui;
    TestDir dir;
    RenameList list;
    TFrmImportNames d(ui, list);
    ui.filePicks.push_back(QString::fromStdString(dir.Touch("a.zip", std::string("PK\x03\x04\0", 5))));
    ui.filePicks.push_back(QString::fromStdString(dir.Touch("b.txt", "ab\xFF")));
    ui.filePicks.push_back(QString::fromStdString(dir.Path("missing.txt")));
    // Each click takes the next queued file choice in order: an archive, bytes in no accepted
    // encoding, and a path that does not exist.
    for (int i = 0; i < 3; ++i) d.findChild<QPushButton*>("BtnOpen")->click();
    QCOMPARE(ui.messages.size(), std::size_t(3));
    QCOMPARE(ui.messages[0].text, QStringLiteral("“a.zip”不是文本文件。"));
    QCOMPARE(ui.messages[1].text,
             QStringLiteral("无法识别“b.txt”的编码：文件须是 UTF-8、带 BOM 的 UTF-16 或 GBK 编码的文本。"));
    QVERIFY(ui.messages[2].text.startsWith(QStringLiteral("无法读取文件“missing.txt”：")));
    // None of the three refused files is taken as the source.
    QVERIFY(Source(d).isEmpty());
  }

  // The digit count must be an integer from 1 to 255; zero, 256 and non-numeric text are refused
  // with the same message.
  void padNumbersTakesItsDigits_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default") << "3" << true;
    QTest::newRow("largest") << "255" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("too many") << "256" << false;
    QTest::newRow("no number") << "x" << false;
  }
  void padNumbersTakesItsDigits() {
    QFETCH(QString, digits);
    QFETCH(bool, accepted);
    ScriptedInteraction ui;
    TFrmPadNumbers d(ui);
    // The dialog opens with RBtnLast checked; the test then picks RBtnAll to show that the choice
    // reaches Which.
    QVERIFY(d.findChild<QRadioButton*>("RBtnLast")->isChecked());
    d.findChild<QLineEdit*>("TxtDigits")->setText(digits);
    d.findChild<QRadioButton*>("RBtnAll")->click();
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(d.result() == QDialog::Accepted, accepted);
    if (accepted) {
      QCOMPARE(d.Digits, digits.toULongLong());
      QCOMPARE(d.Which, PaddedNumbers::All);
    } else {
      QCOMPARE(ui.messages.back().text, QStringLiteral("位数不正确，请重新输入 1 到 255 之间的整数。"));
    }
  }

  // Each radio button's caption shows its counter style on a sample name; RBtnUnderscore is the
  // default, and picking RBtnHyphen sets Suffix after OK.
  void resolveClashesOffersTheFourForms() {
    TFrmResolveClashes d;
    const std::pair<const char*, QString> forms[] = {{"RBtnUnderscore", "名称_1.jpg"},
                                                     {"RBtnParenthesized", "名称 (1).jpg"},
                                                     {"RBtnHyphen", "名称-1.jpg"},
                                                     {"RBtnFullWidth", "名称（1）.jpg"}};
    for (const auto& [name, caption] : forms) QCOMPARE(d.findChild<QRadioButton*>(name)->text(), caption);
    QVERIFY(d.findChild<QRadioButton*>("RBtnUnderscore")->isChecked());
    d.findChild<QRadioButton*>("RBtnHyphen")->click();
    d.findChild<QPushButton*>("BtnOK")->click();
    QCOMPARE(d.Suffix, ClashSuffix::Hyphen);
  }
};

QTEST_MAIN(NameListDialogsTest)
#include "NameListDialogsTest.moc"

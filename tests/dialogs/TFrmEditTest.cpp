/*
 * Checks the manual rename dialog, which shows the old name read-only and takes a new one. The
 * caller sets OldFileName and NewFileName before show() and reads NewFileName back after OK. The
 * data-driven test feeds typed names through the new-name box. Each row ends either accepted with
 * no message, or with one warning, the dialog still open and the focus back in the new-name box.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/UFrmEdit.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

namespace {

// The four warning texts, one for each kind of refused name, compared whole.
const QString kEmptyName = QStringLiteral("新文件名不可以为空。");
const QString kSameName = QStringLiteral("原文件名与新文件名相同，请重新输入新文件名。");
const QString kSlash = QStringLiteral("文件名不能包含“/”，请重新输入。");
const QString kNoName = QStringLiteral("不是有效的文件名，请重新输入。");

}  // namespace

class TFrmEditTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithItsCaptionsPlacesAndTheFocusOnTheNewName() {
    ScriptedInteraction ui;
    TFrmEdit d(ui);
    // Set before show(); the boxes are read only after it.
    d.OldFileName = "IMG_001.jpg";
    d.NewFileName = "旅行_001.JPG";
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("手动修改"));
    CheckPlaces(d);
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("修改方式"));
    QCOMPARE(d.findChild<QLabel*>("StaticText1")->text(), QStringLiteral("原文件名"));
    QCOMPARE(d.findChild<QLabel*>("StaticText2")->text(), QStringLiteral("新文件名"));
    auto* oldBox = d.findChild<QLineEdit*>("TxtOld");
    auto* newBox = d.findChild<QLineEdit*>("TxtNew");
    QCOMPARE(oldBox->text(), QString("IMG_001.jpg"));
    QVERIFY(oldBox->isReadOnly());
    QCOMPARE(newBox->text(), QStringLiteral("旅行_001.JPG"));
    QVERIFY(!newBox->isReadOnly());
    // The focus starts in the editable box, not in the read-only one before it.
    QCOMPARE(d.focusWidget(), newBox);
    QCOMPARE(TabOrder(d, "TxtOld"), (QStringList{"TxtOld", "TxtNew", "BtnOK", "BtnCancel"}));
  }

  void okTrimsTheTypedNameAndRefusesEmptyUnchangedOrInvalidNames_data() {
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: accepted
    // What NewFileName holds after OK, whether the name was accepted or not.
    QTest::addColumn<QString>("result");

    QTest::newRow("changed") << "a.txt"
                             << "b.txt"
                             << ""
                             << "b.txt";
    // Spaces, a tab and a control character at both ends are removed; the blank inside the name
    // stays.
    QTest::newRow("blanks and controls trimmed") << "a.txt"
                                                 << " \t b c.txt \x01 "
                                                 << ""
                                                 << "b c.txt";
    // A leading U+3000 survives trimming.
    QTest::newRow("ideographic blank kept") << "a.txt"
                                            << "\u3000b.txt"
                                            << ""
                                            << "\u3000b.txt";
    // A change of letter case alone counts as a new name.
    QTest::newRow("only letter case differs") << "a.txt"
                                              << "A.TXT"
                                              << ""
                                              << "A.TXT";
    QTest::newRow("empty") << "a.txt"
                           << "" << kEmptyName << "";
    // Blanks alone trim to empty and get the empty-name warning, not the unchanged one.
    QTest::newRow("blanks only") << "a.txt"
                                 << "   " << kEmptyName << "";
    QTest::newRow("unchanged") << "a.txt"
                               << "a.txt" << kSameName << "a.txt";
    // The typed name is trimmed before it is compared with the old one.
    QTest::newRow("unchanged with blanks around") << "a.txt"
                                                  << "  a.txt " << kSameName << "a.txt";
    // Trimming makes the old name with its leading blank differ from itself.
    QTest::newRow("old name with a leading blank") << " a.txt"
                                                   << " a.txt"
                                                   << ""
                                                   << "a.txt";
    // A name holding "/" would move the file into another folder.
    QTest::newRow("parent folder") << "a.txt"
                                   << "../a.txt" << kSlash << "../a.txt";
    QTest::newRow("date with slashes") << "a.txt"
                                       << "2024/05/01.txt" << kSlash << "2024/05/01.txt";
    // Trimming comes before the slash check, so the stored name is "a/" without its blanks.
    QTest::newRow("slash at the end") << "a"
                                      << " a/ " << kSlash << "a/";
    QTest::newRow("dot") << "a.txt"
                         << "." << kNoName << ".";
    QTest::newRow("dot dot") << "a.txt"
                             << " .. " << kNoName << "..";
    // Three dots make an ordinary name; only one dot and two dots are refused.
    QTest::newRow("three dots") << "a.txt"
                                << "..."
                                << ""
                                << "...";
  }

  void okTrimsTheTypedNameAndRefusesEmptyUnchangedOrInvalidNames() {
    QFETCH(QString, oldName);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, result);
    ScriptedInteraction ui;
    TFrmEdit d(ui);
    d.OldFileName = oldName.toStdString();
    // A preset that differs from every expected result, so each row shows the field was
    // overwritten, even on refusal.
    d.NewFileName = "planned.txt";
    d.show();
    d.findChild<QLineEdit*>("TxtNew")->setText(typed);
    auto* ok = d.findChild<QPushButton*>("BtnOK");
    // The focus sits on OK first, so the last check proves that a refusal moves it to the new-name
    // box.
    ok->setFocus();
    ok->click();
    // Checked before the branch, because both outcomes write the trimmed text back.
    QCOMPARE(QString::fromStdString(d.NewFileName), result);
    if (message.isEmpty()) {
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QVERIFY(ui.messages.empty());
      return;
    }
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(ui.messages.size(), size_t(1));
    QCOMPARE(ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ui.messages[0].text, message);
    QCOMPARE(d.focusWidget(), d.findChild<QWidget*>("TxtNew"));
  }
};

QTEST_MAIN(TFrmEditTest)
#include "TFrmEditTest.moc"

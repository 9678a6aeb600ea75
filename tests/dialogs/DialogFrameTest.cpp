/*
 * Checks PlaceControls and MakeOkCancel from the dialog frame. PlaceControls gets a dialog size
 * and a rectangle for each control; when every text fits they are kept as given, and when one
 * needs more width the whole layout, dialog included, is scaled by one factor. MakeOkCancel builds
 * the OK and cancel buttons with their object names, captions and default state.
 */
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/DialogFrame.h"

using namespace quenlo;

class DialogFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void roomyPlacesAreKeptExactly() {
    QDialog dialog;
    auto* label = new QLabel(QStringLiteral("名"), &dialog);
    auto* edit = new QLineEdit(&dialog);
    PlaceControls(dialog, {400, 300}, {{label, {10, 10, 200, 60}}, {edit, {10, 100, 200, 60}}});
    QCOMPARE(dialog.size(), QSize(400, 300));
    QCOMPARE(label->geometry(), QRect(10, 10, 200, 60));
    QCOMPARE(edit->geometry(), QRect(10, 100, 200, 60));
  }

  // The label's text cannot fit 20 pixels, so it grows to at least its size hint; if it grows to
  // 60, the factor is 3, the dialog must be at least 299 wide and the other label must start at
  // 119 or later.
  void aTextThatNeedsMoreRoomGrowsTheWholeLayout() {
    QDialog dialog;
    auto* label = new QLabel(QStringLiteral("本工作室承接软件定制开发服务"), &dialog);
    auto* other = new QLabel(QStringLiteral("x"), &dialog);
    PlaceControls(dialog, {100, 50}, {{label, {10, 10, 20, 40}}, {other, {40, 10, 50, 40}}});
    QVERIFY(label->width() >= label->sizeHint().width());
    const double factor = double(label->width()) / 20;
    // The minus one leaves room for rounding of scaled coordinates.
    QVERIFY(dialog.width() >= 100 * factor - 1);
    QVERIFY(other->x() >= 40 * factor - 1);
    QVERIFY(other->x() >= label->geometry().right());
  }

  void okIsTheDefaultAndCancelAndEscapeReject() {
    QDialog dialog;
    const OkCancel buttons = MakeOkCancel(dialog);
    QCOMPARE(buttons.ok->objectName(), QString("BtnOK"));
    QCOMPARE(buttons.ok->text(), QStringLiteral("确定"));
    QVERIFY(buttons.ok->isDefault());
    QCOMPARE(buttons.cancel->objectName(), QString("BtnCancel"));
    QCOMPARE(buttons.cancel->text(), QStringLiteral("取消"));
    dialog.show();
    // Starting from -1 shows that the cancel click set Rejected, which is 0.
    dialog.setResult(-1);
    buttons.cancel->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The cancel click hid the dialog, so it is shown again before Esc is tried.
    dialog.show();
    dialog.setResult(-1);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }
};

QTEST_MAIN(DialogFrameTest)
#include "DialogFrameTest.moc"

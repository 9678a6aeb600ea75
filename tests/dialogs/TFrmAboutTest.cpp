/*
 * Checks the about box that TFrmAbout builds, each time over a ScriptedInteraction that records
 * requests instead of acting on them. The checks cover the title and window buttons, the text of
 * each label, the title font, the home-page link's look and place, and the OK button. Clicks on
 * the link are read back from the interaction's list of opened addresses. One test changes the
 * application palette and puts the original back when it ends.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/ProductInfo.h"
#include "dialogs/UFrmAbout.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

class TFrmAboutTest : public QObject {
  Q_OBJECT

 private slots:
  void showsEveryTextAsWritten() {
    ScriptedInteraction ui;
    TFrmAbout dialog(ui);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("关于 Quenlo批量修改文件名"));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    const struct {
      const char* name;
      QString text;
    } labels[] = {{"StaticText1", QStringLiteral(" Quenlo批量修改文件名  V1.0")},
                  {"StaticText2", QStringLiteral("作者：Dalvren")},
                  {"StaticText4", QStringLiteral("QQ：") + kContactNumber},
                  {"StaticText3", QStringLiteral("官方主页：")},
                  {"TxtHomePage", kHomePage},
                  {"StaticText6", QStringLiteral("本工作室承接软件定制开发服务，提高您的工作效率！")}};
    for (const auto& l : labels) QCOMPARE(dialog.findChild<QLabel*>(l.name)->text(), l.text);

    const QFont title = dialog.findChild<QLabel*>("StaticText1")->font();
    QVERIFY(title.bold());
    QCOMPARE(title.pixelSize(), 19);
    auto* link = dialog.findChild<QLabel*>("TxtHomePage");
    QCOMPARE(link->foregroundRole(), QPalette::Link);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    auto* ok = dialog.findChild<QPushButton*>("BtnOK");
    QCOMPARE(ok->text(), QStringLiteral("确定"));
    QVERIFY(ok->isDefault());
    // Every child widget except OK must refuse keyboard focus. A failure prints the offending
    // widget's object name.
    for (QWidget* w : dialog.findChildren<QWidget*>())
      QVERIFY2(w == ok || w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
  }

  // Blue on a light theme, and whatever a dark theme gives its links.
  void theLinkTakesTheColourOfLinksFromThePalette() {
    const QPalette original = QApplication::palette();
    // One link colour stands for a light palette and one for a dark palette. A new dialog is built
    // after each palette change, so the label's resolved palette must carry the application's link
    // colour as it stood when the dialog was made.
    for (const QColor link : {QColor(0, 0, 255), QColor(138, 180, 248)}) {
      QPalette palette = original;
      palette.setColor(QPalette::Link, link);
      QApplication::setPalette(palette);
      ScriptedInteraction ui;
      TFrmAbout dialog(ui);
      auto* label = dialog.findChild<QLabel*>("TxtHomePage");
      QCOMPARE(label->palette().color(label->foregroundRole()), link);
    }
    // Restored so that the test slots run after this one start from the palette they would
    // otherwise have.
    QApplication::setPalette(original);
  }

  void layoutKeepsTheLinkBesideItsCaptionAndInside() {
    ScriptedInteraction ui;
    TFrmAbout dialog(ui);
    // The link starts at its place and is as wide as its address.
    CheckPlaces(dialog, {"TxtHomePage"});
    auto* link = dialog.findChild<QLabel*>("TxtHomePage");
    QCOMPARE(link->width(), link->sizeHint().width());
    // right() is the caption's last pixel column, so the link may start there or further right.
    QVERIFY(link->x() >= dialog.findChild<QLabel*>("StaticText3")->geometry().right());
    QVERIFY(dialog.rect().contains(link->geometry()));
  }

  void enterClosesThroughOk() {
    ScriptedInteraction ui;
    TFrmAbout dialog(ui);
    dialog.show();
    // -1 is neither Accepted nor Rejected, so any Accepted read afterwards can only come from the
    // Return press.
    dialog.setResult(-1);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void eachClickOnTheLinkOpensTheHomePageAndTheBoxStaysOpen() {
    ScriptedInteraction ui;
    TFrmAbout dialog(ui);
    dialog.show();
    auto* link = dialog.findChild<QLabel*>("TxtHomePage");
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(ui.openedUrls, (std::vector<QString>{kHomePage, kHomePage}));
    QVERIFY(dialog.isVisible());
    // A right click on the link and a left click on its caption must open nothing. The count stays
    // at the two left clicks.
    QTest::mouseClick(link, Qt::RightButton);
    QTest::mouseClick(dialog.findChild<QLabel*>("StaticText3"), Qt::LeftButton);
    QCOMPARE(ui.openedUrls.size(), size_t(2));
  }
};

QTEST_MAIN(TFrmAboutTest)
#include "TFrmAboutTest.moc"

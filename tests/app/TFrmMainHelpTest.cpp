/*
 * Checks the help commands. The home page, tutorial and toolbar entries each open kHomePage. The
 * about box is built fresh each time, and each click on its link opens the address while the box
 * stays open.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/ProductInfo.h"
#include "dialogs/UFrmAbout.h"
#include "support/MainWindowFixture.h"

using namespace quenlo;

class TFrmMainHelpTest : public QObject {
  Q_OBJECT

 private slots:
  void homePageTutorialAndToolbarOpenTheSameAddress() {
    MainWindowFixture f;
    for (const char* item : {"MenuHelp_Home", "MenuHelp_Course", "ToolButton14_Action"}) f.Item(item)->trigger();
    QCOMPARE(f.ui.openedUrls, (std::vector<QString>{kHomePage, kHomePage, kHomePage}));
    QVERIFY(f.ui.messages.empty());
  }

  void aboutShowsAFreshAboutBoxWhoseLinkOpensTheHomePage() {
    MainWindowFixture f;
    // Two uses with two link clicks each give four opened addresses. The script presses OK only if
    // the dialog is a TFrmAbout and is still visible after the clicks.
    for (int use = 0; use < 2; ++use) {
      f.ui.dialogs.push_back([&f](QDialog& d) {
        if (!qobject_cast<TFrmAbout*>(&d)) return -1;
        d.show();
        auto* link = d.findChild<QLabel*>("TxtHomePage");
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mouseClick(link, Qt::LeftButton);
        if (!d.isVisible()) return -1;
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
      });
      f.Item("MenuHelp_About")->trigger();
    }
    QVERIFY(f.ui.dialogs.empty());
    QCOMPARE(f.ui.openedUrls, (std::vector<QString>(4, kHomePage)));
    QCOMPARE(f.ui.unscripted, 0);
  }
};

QTEST_MAIN(TFrmMainHelpTest)
#include "TFrmMainHelpTest.moc"

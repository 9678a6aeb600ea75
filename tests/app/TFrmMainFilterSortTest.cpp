/*
 * Exercises the main window's extension filter and its column sort. PickInFilter queues a
 * filter-dialog script that can record the combo box entries and then picks one. ClickHeader sends
 * a real mouse click to a header section, so the window must be shown before it is used. Filter
 * checks compare the rows left, the status panel and the selection. Sort checks compare the name
 * and location columns after each click, and check that later additions and commands follow the
 * sorted order.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "dialogs/UFrmFilter.h"
#include "support/ComboItems.h"
#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// Scripts the next filter dialog: records what it offers, picks item index, presses OK.
void PickInFilter(MainWindowFixture& f, int index, QStringList* offered = nullptr) {
  // index and offered are captured by value. The list that offered points to must outlive the
  // call, which holds because every caller opens the filter before its local goes out of scope.
  f.ui.dialogs.push_back([index, offered](QDialog& d) {
    d.show();
    auto* box = d.findChild<QComboBox*>("CmbExts");
    // A null offered skips the recording, for tests that only pick.
    if (offered) *offered = ComboItems(box);
    box->setCurrentIndex(index);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  });
}

void ClickHeader(MainWindowFixture& f, int column) {
  QHeaderView* header = f.List()->horizontalHeader();
  // The click lands 5 pixels inside the section's left edge at half the header's height, so it
  // hits that section whatever its width.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

}  // namespace

class TFrmMainFilterSortTest : public QObject {
  Q_OBJECT

 private slots:
  // Offered entries are *.* first, then each old extension once in first-seen order, then the
  // empty extension for files without one; b.TXT adds no entry of its own. Picking .txt keeps
  // exact .txt matches only, so b.TXT goes. The planned .txt planted on c.doc has no effect. The
  // selected e.txt stays selected at its new row 1.
  void filterOffersEachExtensionOnceAndKeepsOnlyExactMatches() {
    MainWindowFixture f;
    f.Add({"/p/a.txt", "/p/b.TXT", "/p/c.doc", "/p/d", "/p/e.txt", "/p/f"});
    f.window.List().EntryAt(2).NewExt = ".txt";  // the planned extension plays no part
    f.Select({4});
    QStringList offered;
    PickInFilter(f, 1, &offered);
    f.window.MenuFile_FilterClick();
    QCOMPARE(offered, (QStringList{"*.*", ".txt", ".doc", ""}));
    QCOMPARE(f.Rows({0, 1}), (QStringList{"a.txt", "e.txt"}));
    QCOMPARE(f.Status(), QStringLiteral(" 选定 1 个文件"));
    QVERIFY(f.List()->selectionModel()->isRowSelected(1, {}));
  }

  // The empty entry sits where the first file without an extension was met (index 2 here), and
  // picking it keeps README and Makefile.
  void theEmptyRowKeepsTheFilesWithoutExtension() {
    MainWindowFixture f;
    f.Add({"/p/a.txt", "/p/README", "/p/b.doc", "/p/Makefile"});
    QStringList offered;
    PickInFilter(f, 2, &offered);
    f.window.MenuFile_FilterClick();
    QCOMPARE(offered, (QStringList{"*.*", ".txt", "", ".doc"}));
    QCOMPARE(f.Rows({0, 1}), (QStringList{"README", "Makefile"}));
    QCOMPARE(f.Status(), QStringLiteral(" 2 个文件"));
  }

  // Picking *.* (index 0) or closing without OK removes nothing. Even so, the marker shows that
  // the status panel is rewritten with the count both times.
  void allFilesOrCancelRemoveNothingButTheStatusBarIsRefreshed() {
    MainWindowFixture f;
    f.Add({"/p/a.txt", "/p/b.doc"});
    auto* panel = f.window.findChild<QLabel*>("StatusPanel");
    panel->setText("untouched");
    PickInFilter(f, 0);
    f.window.MenuFile_FilterClick();
    QCOMPARE(f.window.List().Count(), 2u);
    QCOMPARE(f.Status(), QStringLiteral(" 2 个文件"));
    panel->setText("untouched");
    f.window.MenuFile_FilterClick();  // nothing scripted: closed without OK
    QCOMPARE(f.window.List().Count(), 2u);
    QCOMPARE(f.Status(), QStringLiteral(" 2 个文件"));
  }

  // With no files only *.* is offered, and the status keeps the ready text. The toolbar action is
  // triggered directly.
  void onAnEmptyListTheFilterOffersOnlyAllFiles() {
    MainWindowFixture f;
    QStringList offered;
    PickInFilter(f, 0, &offered);
    f.window.findChild<QAction*>("ToolButton8_Action")->trigger();
    QCOMPARE(offered, QStringList{"*.*"});
    QCOMPARE(f.Status(), QStringLiteral(" 就绪..."));
  }

  // Each script counts the dialog only if it is a TFrmFilter, then rejects it; a count of 3 means
  // all three entries opened that dialog.
  void theMenuThePopupAndTheToolbarAllRunTheFilter() {
    MainWindowFixture f;
    f.Add({"/p/a.txt"});
    int shown = 0;
    for (const char* item : {"MenuFile_Filter", "PMenu_Filter", "ToolButton8_Action"}) {
      f.ui.dialogs.push_back([&shown](QDialog& d) {
        shown += qobject_cast<TFrmFilter*>(&d) != nullptr;
        return int(QDialog::Rejected);
      });
      f.Item(item)->trigger();
    }
    QCOMPARE(shown, 3);
  }

  // The direction toggles on every click regardless of column: descending first, then ascending
  // even on column 5, the location, where /1, /2, /3 order the files a, b, c.
  void headerClicksAlternateTheDirectionWhateverTheColumn() {
    MainWindowFixture f;
    f.Add({"/2/b.txt", "/1/a.txt", "/3/c.txt"});
    f.window.show();
    ClickHeader(f, 0);  // the first click after the start sorts descending
    QCOMPARE(f.Rows({0, 1}), (QStringList{"c.txt", "b.txt", "a.txt"}));
    ClickHeader(f, 5);  // then ascending, here by location
    QCOMPARE(f.Rows({0, 1}), (QStringList{"a.txt", "b.txt", "c.txt"}));
    ClickHeader(f, 0);
    QCOMPARE(f.Rows({0, 1}), (QStringList{"c.txt", "b.txt", "a.txt"}));
    ClickHeader(f, 0);
    QCOMPARE(f.Rows({0, 1}), (QStringList{"a.txt", "b.txt", "c.txt"}));
  }

  // The click on the empty list still flips the direction, so the second click, with three files,
  // sorts ascending.
  void aClickOnAnEmptyListFlipsTheDirectionToo() {
    MainWindowFixture f;
    f.window.LvFilesColumnClick(0);
    f.Add({"/p/b", "/p/a", "/p/c"});
    f.window.LvFilesColumnClick(0);
    QCOMPARE(f.Rows({0, 1}), (QStringList{"a", "b", "c"}));
  }

  // Two clicks sort ascending by name: 10 before 9, ab before a_b, and the CJK name last. The
  // selected a_b.jpg moves from row 2 to row 3 and stays the only selected row, both in the list
  // and in the view.
  void theSortOrderLastsSelectionTravelsAndLaterFilesGoToTheEnd() {
    MainWindowFixture f;
    f.Add({"/p/9.jpg", "/p/\xE4\xB8\xAD.jpg", "/p/a_b.jpg", "/p/10.jpg", "/p/ab.jpg"});
    f.Select({2});
    auto* panel = f.window.findChild<QLabel*>("StatusPanel");
    panel->setText("untouched");
    f.window.LvFilesColumnClick(0);
    f.window.LvFilesColumnClick(0);
    QCOMPARE(f.Rows({0, 1}), (QStringList{"10.jpg", "9.jpg", "ab.jpg", "a_b.jpg", QStringLiteral("中.jpg")}));
    QCOMPARE(panel->text(), QString("untouched"));  // the sort changes neither count nor selection
    QCOMPARE(f.window.List().SelectedCount(), 1u);
    QVERIFY(f.window.List().IsSelected(3));
    QVERIFY(f.List()->selectionModel()->isRowSelected(3, {}));
    QCOMPARE(f.List()->selectionModel()->selectedRows().size(), 1);

    // Every command walks the list in this order from now on; new files go to the end.
    f.Add({"/p/0.jpg"});
    // 0.jpg, added after the sort, is appended instead of placed in order. EntryAt(0) now returns
    // the first sorted entry, /p/10.jpg.
    QCOMPARE(f.Rows({0, 1}), (QStringList{"10.jpg", "9.jpg", "ab.jpg", "a_b.jpg", QStringLiteral("中.jpg"), "0.jpg"}));
    QCOMPARE(QString::fromStdString(f.window.List().EntryAt(0).OldFullPath()), QString("/p/10.jpg"));
  }

  // After one descending click the list reads c, b, a. Numbering with the defaults assigns 1, 2, 3
  // in that order, shown as old name>new name from columns 0 and 2.
  void numberingCountsInTheSortedOrder() {
    MainWindowFixture f;
    f.Add({"/p/b.jpg", "/p/c.jpg", "/p/a.jpg"});
    f.window.show();
    ClickHeader(f, 0);  // descending: c, b, a
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QPushButton*>("BtnOK")->click();  // the defaults: start 1, step 1
      return d.result();
    });
    f.window.MenuEdit_NumClick();
    QCOMPARE(f.Rows({0, 2}, ">"), (QStringList{"c>1", "b>2", "a>3"}));
  }
};

QTEST_MAIN(TFrmMainFilterSortTest)
#include "TFrmMainFilterSortTest.moc"

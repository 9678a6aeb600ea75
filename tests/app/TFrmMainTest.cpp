/*
 * Checks the main window's fixed layout and its list commands: caption, status panel, column
 * captions and widths, toolbar order and icons, menu captions, enabled states, status counts,
 * adding, removing, and opening a file's folder. The tests drive the window through the fixture's
 * recorded dialogs, questions, answers and messages rather than real boxes. An unanswered question
 * counts as No. The last two tests cover startup helpers: AppFolder and the Chinese translations.
 */
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/Startup.h"
#include "dialogs/ProductInfo.h"
#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// Returns the object names of a menu's enabled entries in menu order, skipping separators.
QStringList EnabledItems(QMenu* menu) {
  QStringList names;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->isEnabled()) names << a->objectName();
  return names;
}

}  // namespace

class TFrmMainTest : public QObject {
  Q_OBJECT

 private slots:
  void startsWithCaptionReadyStatusAndColumns() {
    MainWindowFixture f;
    QVERIFY(f.window.windowTitle().startsWith(kProductName));
    QVERIFY(f.window.windowTitle().endsWith(kContactNumber));
    QCOMPARE(f.Status(), QStringLiteral(" 就绪..."));
    QCOMPARE(f.window.findChild<QLabel*>("StatusPanel")->width(), 300);
    // Captions and widths are checked pairwise by column index 0 to 5. Column 2 holds the new name
    // and column 5 the location, which the Rows checks elsewhere rely on.
    const QStringList captions = {"原文件名", "原扩展名", "新文件名", "新扩展名", "执行状态", "位置"};
    const int widths[] = {200, 100, 200, 100, 75, 300};
    for (int c = 0; c < 6; ++c) {
      QCOMPARE(f.List()->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
      QCOMPARE(f.List()->columnWidth(c), widths[c]);
    }
    // Whole rows are selected, several at a time, and cells cannot be edited in place.
    QCOMPARE(f.List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(f.List()->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(f.List()->editTriggers(), QAbstractItemView::NoEditTriggers);
  }

  void toolbarHasItsButtonsHintsAndPicturesInOrder() {
    MainWindowFixture f;
    // Each entry is the button's object name plus its tooltip, or | for a separator, and the order
    // must match exactly.
    const QStringList expected = {
        "ToolButton1:添加文件",  "ToolButton20:添加文件夹", "ToolButton8:文件过虑",   "ToolButton10:清空",
        "ToolButton16:|",        "ToolButton2:数字编号",    "ToolButton3:修改扩展名", "ToolButton4:前缀后缀",
        "ToolButton5:字符替换",  "ToolButton6:手动修改",    "ToolButton7:字符大小写", "ToolButton18:修复乱码文件名",
        "ToolButton19:中文转换", "ToolButton21:按模板命名", "ToolButton11:重置",      "ToolButton15:|",
        "ToolButton12:执行",     "ToolButton9:撤消重命名",  "ToolButton17:|",         "ToolButton14:官方主页"};
    auto* bar = f.window.findChild<QToolBar*>("ToolBar1");
    QStringList actual;
    for (QAction* a : bar->actions()) {
      QWidget* w = bar->widgetForAction(a);
      actual << w->objectName() + ":" + (a->isSeparator() ? "|" : a->toolTip());
      if (a->isSeparator()) continue;
      // Each icon is drawn at 16x16 and must have more than 20 pixels with non-zero alpha, so a
      // blank or missing picture fails. Each button must measure 25x24.
      const QImage picture = a->icon().pixmap(16, 16).toImage();
      QCOMPARE(picture.size(), QSize(16, 16));
      int inked = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) inked += qAlpha(picture.pixel(x, y)) > 0;
      QVERIFY2(inked > 20, qPrintable(w->objectName() + " shows no picture"));
      QCOMPARE(w->size(), QSize(25, 24));
    }
    QCOMPARE(actual, expected);
  }

  void mainMenusHoldTheirCaptionsInOrder() {
    MainWindowFixture f;
    QStringList actual;
    // Walks each top-level menu and then its entries, recording object name and text, with - for a
    // separator.
    for (QAction* top : f.window.menuBar()->actions()) {
      actual << top->menu()->objectName() + "=" + top->text();
      for (QAction* a : top->menu()->actions()) actual << a->objectName() + "=" + (a->isSeparator() ? "-" : a->text());
    }
    const QStringList expected = {"MenuFile=文件(&F)",
                                  "MenuFile_AddFiles=添加文件(&A)...",
                                  "MenuFile_AddFolder=添加文件夹(&D)...",
                                  "N5=-",
                                  "MenuFile_Filter=过虑文件(&F)",
                                  "MenuFile_Clear=清空列表(&C)",
                                  "MenuFile_Export=导出列表(&X)...",
                                  "N3=-",
                                  "MenuFile_Exit=退出(&X)",
                                  "MenuEdit=修改(&E)",
                                  "MenuEdit_Num=数字编号(&M)",
                                  "MenuEdit_Replace=字符替换(&R)",
                                  "MenuEdit_Prefix=前缀后缀(&P)",
                                  "MenuEdit_InsertDelete=插入或删除字符(&I)...",
                                  "MenuEdit_Capital=字符大小写(&C)",
                                  "MenuEdit_Repair=修复乱码文件名(&G)...",
                                  "MenuEdit_Chinese=中文转换(&Z)...",
                                  "MenuEdit_DateTime=日期时间命名(&D)...",
                                  "MenuEdit_Template=按模板命名(&T)...",
                                  "MenuEdit_ImportNames=从列表导入新名称(&L)...",
                                  "MenuEdit_PadNumbers=数字补零(&0)...",
                                  "MenuEdit_ResolveClashes=解决重名(&U)...",
                                  "N2=-",
                                  "MenuEdit_Rename=手动修改文件名(&N)",
                                  "MenuEdit_Ext=修改扩展名(&E)",
                                  "N6=-",
                                  "MenuEdit_Reset=重置(&R)",
                                  "MenuPreset=方案(&S)",
                                  "MenuPreset_Save=保存为方案(&S)...",
                                  "MenuPreset_Apply=应用方案(&A)",
                                  "MenuPreset_Manage=管理方案(&M)...",
                                  "MenuExec=操作(&O)",
                                  "MenuExec_Run=批理重命名(&R)",
                                  "MenuExec_Cancel=撤消重命名(&C)",
                                  "N20=-",
                                  "MenuExec_NaturalSort=自然顺序排序",
                                  "MenuHelp=帮助(&H)",
                                  "MenuHelp_Home=官方主页(&W)",
                                  "MenuHelp_Course=使用教程(&H)",
                                  "N19=-",
                                  "MenuHelp_About=关于 Quenlo批量重命名(&A)..."};
    QCOMPARE(actual, expected);
    // The pop-up menu is checked the same way. Its captions and mnemonics are its own, not copies
    // of the main menu's.
    QStringList popup;
    for (QAction* a : f.window.findChild<QMenu*>("PMenu")->actions())
      popup << a->objectName() + "=" + (a->isSeparator() ? "-" : a->text());
    QCOMPARE(popup, (QStringList{"PMenu_Filter=过滤文件(&P)", "PMenu_Clear=清空列表(&C)", "N12=-", "PMenu_Del=删除(&D)",
                                 "PMenu_Open=打开文件所在文件夹(&F)", "N4=-", "PMenu_Num=数字编号(&N)",
                                 "PMenu_Replace=字符替换", "PMenu_Prefix=前缀后缀", "PMenu_Capital=字符大小写(&P)",
                                 "PMenu_Ext=修改扩展名(&E)", "PMenu_Rename=手动修改文件名(&H)", "N7=-",
                                 "PMenu_Reset=重置(&R)", "N21=-", "PMenu_NaturalSort=自然顺序排序"}));
  }

  // States are computed when a menu drops down, so each check opens the menu through f.Open first.
  // With an empty list, only adding, exit and natural sort are enabled.
  void enabledStatesFollowTheListWhenAMenuOpens() {
    MainWindowFixture f;
    QCOMPARE(EnabledItems(f.Open("MenuFile")),
             (QStringList{"MenuFile_AddFiles", "MenuFile_AddFolder", "MenuFile_Exit"}));
    QCOMPARE(EnabledItems(f.Open("MenuEdit")), QStringList());
    // The natural order is a choice, open with any list.
    QCOMPARE(EnabledItems(f.Open("MenuExec")), QStringList{"MenuExec_NaturalSort"});
    QCOMPARE(EnabledItems(f.Open("PMenu")), QStringList{"PMenu_NaturalSort"});

    // With three files, every entry of the file, edit and run menus is enabled (6, 15 and 3). The
    // pop-up leaves out removal, open-folder and manual rename until a row is selected, which
    // brings it to all 12.
    f.AddNumbered(3);
    QCOMPARE(EnabledItems(f.Open("MenuFile")).size(), 6);
    QCOMPARE(EnabledItems(f.Open("MenuEdit")).size(), 15);
    QCOMPARE(EnabledItems(f.Open("MenuExec")).size(), 3);
    QCOMPARE(EnabledItems(f.Open("PMenu")),
             (QStringList{"PMenu_Filter", "PMenu_Clear", "PMenu_Num", "PMenu_Replace", "PMenu_Prefix", "PMenu_Capital",
                          "PMenu_Ext", "PMenu_Reset", "PMenu_NaturalSort"}));
    f.Select({1});
    QCOMPARE(EnabledItems(f.Open("PMenu")).size(), 12);

    // States are computed on drop-down only: the last removal shows at the next opening.
    f.ui.answers.push_back(true);
    f.window.PMenu_DelClick();
    f.window.MenuFile_ClearClick();
    QVERIFY(f.Item("MenuFile_Clear")->isEnabled());
    QCOMPARE(EnabledItems(f.Open("MenuFile")),
             (QStringList{"MenuFile_AddFiles", "MenuFile_AddFolder", "MenuFile_Exit"}));
    // With the list empty, every toolbar action is still enabled, since only menu drop-downs
    // update states.
    for (QAction* a : f.window.findChild<QToolBar*>("ToolBar1")->actions()) QVERIFY(a->isEnabled());
  }

  // The panel shows the entry count, switches to the selection count while rows are selected,
  // shows the new count after 2 of 12 are removed, and returns to the ready text when the list is
  // empty.
  void statusBarCountsEntriesThenTheSelection() {
    MainWindowFixture f;
    f.AddNumbered(12);
    QCOMPARE(f.Status(), QStringLiteral(" 12 个文件"));
    f.Select({3, 7});
    QCOMPARE(f.Status(), QStringLiteral(" 选定 2 个文件"));
    f.ui.answers.push_back(true);
    f.window.PMenu_DelClick();
    QCOMPARE(f.Status(), QStringLiteral(" 10 个文件"));
    QCOMPARE(f.window.List().Count(), 10u);
    f.window.MenuFile_ClearClick();
    QCOMPARE(f.Status(), QStringLiteral(" 就绪..."));
  }

  // A path already listed is skipped, but the comparison keeps letter case, so /P/A.JPG is added.
  // New entries go at the end, and the earlier selection and status survive.
  void addingSkipsDuplicatesAndCancelTouchesNothing() {
    MainWindowFixture f;
    f.Add({"/p/b.jpg", "/p/a.jpg"});
    f.Select({0});
    f.Add({"/p/a.jpg", "/P/A.JPG", "/p/c.jpg"});  // the same path is skipped; another letter case is another file
    QCOMPARE(f.window.List().Count(), 4u);
    QCOMPARE(QString::fromStdString(f.window.List().EntryAt(2).OldFullPath()), QString("/P/A.JPG"));
    QCOMPARE(QString::fromStdString(f.window.List().EntryAt(3).OldFullPath()), QString("/p/c.jpg"));
    QCOMPARE(f.Status(), QStringLiteral(" 选定 1 个文件"));
    QVERIFY(f.List()->selectionModel()->isRowSelected(0, {}));
    f.window.findChild<QLabel*>("StatusPanel")->setText("untouched");
    f.window.MenuFile_AddFilesClick();  // nothing scripted: the dialog is cancelled
    QCOMPARE(f.Status(), QString("untouched"));
    QCOMPARE(f.window.List().Count(), 4u);
  }

  // The first question has no answer queued, so it is answered No. One selected row is named by
  // its old name and extension, not the planned name.
  void removalAsksByNameOrByCountAndActsOnlyOnYes() {
    MainWindowFixture f;
    f.Add({"/p/one.jpg", "/p/two.png", "/p/three", "/p/four.txt"});
    f.window.List().EntryAt(0).NewName = "planned";
    f.Select({0});
    f.window.PMenu_DelClick();  // answered No
    QCOMPARE(f.ui.questions.back().title, QStringLiteral("确认文件删除？"));
    QCOMPARE(f.ui.questions.back().text, QStringLiteral("确实要将这“one.jpg”从列表中移除吗？"));
    QCOMPARE(f.window.List().Count(), 4u);

    // Select adds to the current selection, so rows 0, 1 and 3 are selected, the question counts
    // 3, and only three is left after yes.
    f.Select({1, 3});
    f.ui.answers.push_back(true);
    f.window.PMenu_DelClick();
    QCOMPARE(f.ui.questions.back().title, QStringLiteral("确认删除多个文件？"));
    QCOMPARE(f.ui.questions.back().text, QStringLiteral("确实要将这 3 个文件从列表中移除吗？"));
    QCOMPARE(f.window.List().Count(), 1u);
    QCOMPARE(QString::fromStdString(f.window.List().EntryAt(0).OldName), QString("three"));

    f.window.PMenu_DelClick();  // nothing selected: no question
    QCOMPARE(f.ui.questions.size(), size_t(2));
  }

  // Row 1 is an existing file under sub/, row 0 a missing file in that folder, and row 2 a file in
  // a missing folder. With rows 1 and 2 selected, row 1 decides: its folder opens with the file
  // highlighted. A missing file still opens its folder, with no file named. A missing folder gives
  // a warning and no file-manager call.
  void openFolderSelectsTheFileOrWarnsOfAMissingFolder() {
    MainWindowFixture f;
    const QString file = QString::fromStdString(f.dir.Touch("sub/a.txt"));
    const QString folder = QString::fromStdString(f.dir.Path("sub/"));
    f.Add({folder + "gone.txt", file, "/no/such/folder/x.txt"});
    f.Select({1, 2});
    f.window.PMenu_OpenClick();
    QCOMPARE(f.ui.fileManagerCalls.back(), qMakePair(folder, file));

    f.List()->clearSelection();
    f.Select({0});
    f.window.PMenu_OpenClick();
    QCOMPARE(f.ui.fileManagerCalls.back(), qMakePair(folder, QString()));

    f.List()->clearSelection();
    f.Select({2});
    f.window.PMenu_OpenClick();
    QCOMPARE(f.ui.fileManagerCalls.size(), size_t(2));
    QCOMPARE(f.ui.messages.back().icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages.back().title, QStringLiteral("提示"));
    QCOMPARE(f.ui.messages.back().text, QStringLiteral("文件夹不存在。"));
  }

  void rightClickOpensThePopupMenu() {
    MainWindowFixture f;
    f.AddNumbered(2);
    f.window.show();
    auto* popup = f.window.findChild<QMenu*>("PMenu");
    QSignalSpy shown(popup, &QMenu::aboutToShow);
    // Emitting customContextMenuRequested directly replaces a real right click. The pop-up must
    // show once, and it is closed so it does not stay open after the test.
    emit f.List()->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(shown.count(), 1);
    QVERIFY(popup->isVisible());
    popup->close();
  }

  // AppFolder must equal the application directory with one trailing slash added.
  void appFolderIsTheProgramsFolderWithItsSeparator() {
    const std::string folder = AppFolder();
    QVERIFY(!folder.empty());
    QCOMPARE(folder.back(), '/');
    QCOMPARE(QString::fromStdString(folder), QCoreApplication::applicationDirPath() + "/");
  }

  // After the translations are installed, the standard Yes and No buttons carry Chinese captions
  // with their mnemonics. A temporary directory gives a real folder for the icon provider's type
  // text.
  void chineseStandardButtonsAreInstalled() {
    QVERIFY(InstallChineseTranslations(*qApp));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
    // The file dialog's type column, which Qt's own texts leave in English.
    const TestDir dir;
    QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(QString::fromStdString(dir.Path()))), QStringLiteral("文件夹"));
  }
};

QTEST_MAIN(TFrmMainTest)
#include "TFrmMainTest.moc"

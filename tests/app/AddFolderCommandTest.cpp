/*
 * Tests the main window's add-folder command through MainWindowFixture. Each test queues handlers
 * in f.ui.dialogs that fill in and close the dialog, triggers the command, and then checks the
 * listed paths, the status text, the messages, the pointer and the folders the picker opened in.
 * ScopedFault makes chosen filesystem calls fail so that the messages for unread folders can be
 * checked.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <cerrno>

#include "support/FaultInjection.h"
#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// Fills in the add-folder dialog and presses OK.
std::function<int(QDialog&)> AddFolder(const std::string& folder, bool subfolders, bool folders) {
  // The handler returns the dialog's own result after the click, so the command sees Accepted only
  // if the dialog took the OK.
  return [=](QDialog& d) {
    d.findChild<QLineEdit*>("TxtFolder")->setText(QString::fromStdString(folder));
    d.findChild<QCheckBox*>("ChbSubfolders")->setChecked(subfolders);
    d.findChild<QCheckBox*>("ChbFolders")->setChecked(folders);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

// The listed paths, a folder's with a "/" after it.
std::vector<std::string> Listed(const RenameList& list) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < list.Count(); ++i)
    paths.push_back(list.EntryAt(i).OldFullPath() + (list.EntryAt(i).IsFolder ? "/" : ""));
  return paths;
}

}  // namespace

class AddFolderCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void theChosenTreeIsListedWithTheBusyPointerAndFolderIcons() {
    MainWindowFixture f;
    f.dir.Touch("lib/A.txt");
    f.dir.Touch("lib/歌手/01.flac");
    f.dir.Touch("lib/歌手/專輯.2020/02.flac");
    std::vector<bool> busy;
    // The signal fires once per reset of the list's model. Recording whether the wait pointer is
    // set at that moment shows that the listing ran under the busy pointer. Expecting exactly
    // {true} also shows that the whole tree arrived in one reset.
    QObject::connect(f.List()->model(), &QAbstractItemModel::modelAboutToBeReset, [&busy] {
      busy.push_back(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    f.ui.dialogs.push_back(AddFolder(f.dir.Path("lib"), true, true));
    f.window.MenuFile_AddFolderClick();
    // The chosen folder is not listed itself, and each subfolder comes just before what it holds.
    // With folders on, that is three files and two folders, as the status count says.
    QCOMPARE(Listed(f.window.List()),
             (std::vector<std::string>{f.dir.Path("lib/A.txt"), f.dir.Path("lib/歌手/"), f.dir.Path("lib/歌手/01.flac"),
                                       f.dir.Path("lib/歌手/專輯.2020/"), f.dir.Path("lib/歌手/專輯.2020/02.flac")}));
    QCOMPARE(busy, std::vector<bool>{true});
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(f.Status(), QStringLiteral(" 3 个文件，2 个文件夹"));
    QVERIFY(f.ui.messages.empty());
    // A folder shows its whole name, no extension, and the folder icon
    // beside its name only.
    const QAbstractItemModel* model = f.List()->model();
    // Row 3 is the folder 專輯.2020: ".2020" stays in the name column, and the extension column is
    // empty.
    QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("專輯.2020"));
    QCOMPARE(model->index(3, 1).data().toString(), QString());
    for (int row = 0; row < 5; ++row) {
      const bool folder = f.window.List().EntryAt(row).IsFolder;
      // Column 0 has an icon exactly on the folder rows, and column 2 has none on any row.
      QCOMPARE(!model->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull(), folder);
      QVERIFY(model->index(row, 2).data(Qt::DecorationRole).isNull());
    }
  }

  void cancelAddsNothing() {
    MainWindowFixture f;
    f.dir.Touch("lib/A.txt");
    f.window.MenuFile_AddFolderClick();  // nothing scripted: the dialog is cancelled
    // No handler was queued, so the dialog counts as unscripted, nothing is added, and the status
    // keeps its empty-list text.
    QCOMPARE(f.ui.unscripted, 1);
    QCOMPARE(f.window.List().Count(), 0u);
    QCOMPARE(f.Status(), QStringLiteral(" 就绪..."));
  }

  void theMenuItemAndTheToolbarButtonOpenTheDialog() {
    MainWindowFixture f;
    QStringList opened;
    // Each trigger gets its own rejecting handler that records the dialog's title, so two equal
    // titles show both actions reach the same dialog.
    for (const char* item : {"MenuFile_AddFolder", "ToolButton20_Action"}) {
      f.ui.dialogs.push_back([&opened](QDialog& d) {
        opened << d.windowTitle();
        return int(QDialog::Rejected);
      });
      f.Item(item)->trigger();
    }
    QCOMPARE(opened, (QStringList{"添加文件夹", "添加文件夹"}));
    // A picture of its own, not the add-files one.
    QCOMPARE(f.Item("ToolButton20_Action")->toolTip(), QStringLiteral("添加文件夹"));
    // The icons are compared as rendered 16×16 images.
    QVERIFY(f.Item("ToolButton20_Action")->icon().pixmap(16, 16).toImage() !=
            f.Item("ToolButton1_Action")->icon().pixmap(16, 16).toImage());
  }

  void theFolderPickerOpensInTheFolderAddedLast() {
    MainWindowFixture f;
    const std::string lib = f.dir.MakeFolder("lib");
    f.dir.Touch("lib/A.txt");
    // folderPicks holds the picker's answer; folderPickStarts records the folder each picker
    // opened in.
    f.ui.folderPicks.push_back(QString::fromStdString(f.dir.Path("lib")));
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QPushButton*>("BtnBrowse")->click();
      d.findChild<QPushButton*>("BtnOK")->click();
      return d.result();
    });
    f.window.MenuFile_AddFolderClick();
    QCOMPARE(f.window.List().Count(), 1u);
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QPushButton*>("BtnBrowse")->click();
      return int(QDialog::Rejected);
    });
    f.window.MenuFile_AddFolderClick();
    // The first picker opens with no folder, since nothing had been added yet. The second opens in
    // lib.
    QCOMPARE(f.ui.folderPickStarts, (std::vector<QString>{QString(), QString::fromStdString(f.dir.Path("lib"))}));
  }

  // The next start of the program opens the dialog with the folder and the
  // choices of the last OK, and its folder picker there; a fresh home opens
  // it empty.
  void theFolderAndTheChoicesAreKeptAcrossRuns() {
    TestDir home;
    const std::string config = home.Path("config");
    const std::string lib = home.MakeFolder("音乐 库");
    home.Touch("音乐 库/A.txt");
    {
      // This block ends the fixture before the next fixtures are built on the same config folder.
      MainWindowFixture f(config);
      f.ui.dialogs.push_back(AddFolder(lib, true, false));
      f.window.MenuFile_AddFolderClick();
      QCOMPARE(f.window.List().Count(), 1u);
    }
    for (const bool fresh : {false, true}) {
      // fresh gives a config folder that no run has used.
      MainWindowFixture f(fresh ? home.Path("fresh") : config);
      QString shown;
      bool boxes[3] = {};
      f.ui.dialogs.push_back([&](QDialog& d) {
        shown = d.findChild<QLineEdit*>("TxtFolder")->text();
        boxes[0] = d.findChild<QCheckBox*>("ChbSubfolders")->isChecked();
        boxes[1] = d.findChild<QCheckBox*>("ChbFolders")->isChecked();
        boxes[2] = d.findChild<QCheckBox*>("ChbHidden")->isChecked();
        d.findChild<QPushButton*>("BtnBrowse")->click();
        return int(QDialog::Rejected);
      });
      f.window.MenuFile_AddFolderClick();
      QCOMPARE(shown, fresh ? QString() : QString::fromStdString(lib));
      // Subfolders was checked at the OK and comes back checked. Folders was unchecked and hidden
      // was never set, so both are off in either case.
      QCOMPARE(boxes[0], !fresh);
      QVERIFY(!boxes[1] && !boxes[2]);
      QCOMPARE(f.ui.folderPickStarts, std::vector<QString>{fresh ? QString() : QString::fromStdString(lib)});
    }
  }

  // What could not be read, and a chosen folder from which nothing could be
  // added, are named in one message, each with why.
  void whatAddedNothingIsNamedWithWhy() {
    MainWindowFixture f;
    f.dir.Touch("lib/locked/a.txt");
    f.dir.Touch("lib/open/b.txt");
    f.dir.Touch("empty/sub/c.txt");
    // While this lives, listing the locked folder fails with EACCES, so only open/b.txt is added.
    const ScopedFault locked(fs::Call::ListFolder, "/locked", EACCES);
    f.ui.dialogs.push_back(AddFolder(f.dir.Path("lib"), true, false));
    f.window.MenuFile_AddFolderClick();
    QCOMPARE(Listed(f.window.List()), std::vector<std::string>{f.dir.Path("lib/open/b.txt")});
    // empty holds only a subfolder, and subfolders are off here, so this add finds nothing to
    // list.
    f.ui.dialogs.push_back(AddFolder(f.dir.Path("empty"), false, false));
    f.window.MenuFile_AddFolderClick();
    // Each add tells its own paths in one message, so two adds give two messages.
    QCOMPARE(f.ui.messages.size(), size_t(2));
    QCOMPARE(f.ui.messages[0].text, QStringLiteral("以下路径没有添加：\n") +
                                        QString::fromStdString(f.dir.Path("lib/locked")) +
                                        QStringLiteral("（没有权限）"));
    QCOMPARE(f.ui.messages[1].text, QStringLiteral("以下路径没有添加：\n") +
                                        QString::fromStdString(f.dir.Path("empty")) +
                                        QStringLiteral("（没有可添加的文件）"));
  }

  // The open-folder command on a folder opens the folder that holds it with
  // the folder selected.
  void openingAFoldersEntryShowsItInItsParent() {
    MainWindowFixture f;
    f.dir.Touch("lib/歌手/01.flac");
    f.ui.dialogs.push_back(AddFolder(f.dir.Path("lib"), false, true));
    f.window.MenuFile_AddFolderClick();
    QCOMPARE(Listed(f.window.List()), std::vector<std::string>{f.dir.Path("lib/歌手/")});
    f.Select({0});
    f.window.PMenu_OpenClick();
    // The file manager is asked to open the parent "lib/" with the folder "lib/歌手" selected in it.
    QCOMPARE(f.ui.fileManagerCalls,
             (std::vector<std::pair<QString, QString>>{
                 {QString::fromStdString(f.dir.Path("lib/")), QString::fromStdString(f.dir.Path("lib/歌手"))}}));
  }
};

// Builds the application and runs each private slot as one test.
QTEST_MAIN(AddFolderCommandTest)
#include "AddFolderCommandTest.moc"

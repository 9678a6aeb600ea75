#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>

#include "dialogs/UFrmEdit.h"
#include "dialogs/UFrmHistory.h"
#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// A shown, active main window over three listed files, the list holding the
// keyboard focus; every dialog it opens is recorded and closed.
struct KeysFixture : MainWindowFixture {
  QStringList opened;  // the captions of the dialogs opened

  bool active;

  KeysFixture() {
    AddNumbered(3);
    window.resize(1000, 600);
    window.show();
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
    List()->setFocus();
  }
  void RecordNextDialog() {
    ui.dialogs.push_back([this](QDialog& d) {
      opened << d.windowTitle();
      return int(QDialog::Rejected);
    });
  }
  // A double-click as the window system delivers it: press, release, press
  // as a double-click, release.
  void DoubleClick(QPoint onViewport, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, modifiers,
                       List()->viewport()->mapTo(&window, onViewport));
  }
  QPoint RowCentre(int row) { return List()->visualRect(List()->model()->index(row, 0)).center(); }
};

}  // namespace

class TFrmMainKeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Each key reaches its command, also after a menu dropped down and disabled
  // the item that shows the key.
  void eachKeyReachesItsCommand_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("reached");
    QTest::newRow("Delete removes the selected row after asking") << int(Qt::Key_Delete) << 0 << "question";
    QTest::newRow("F2 renames the selected row") << int(Qt::Key_F2) << 0 << "手动修改";
    QTest::newRow("Return renames the selected row") << int(Qt::Key_Return) << 0 << "手动修改";
    QTest::newRow("Enter renames the selected row") << int(Qt::Key_Enter) << 0 << "手动修改";
    QTest::newRow("Ctrl+O adds files") << int(Qt::Key_O) << int(Qt::ControlModifier) << "pick";
    QTest::newRow("Ctrl+Shift+O adds a folder")
        << int(Qt::Key_O) << int(Qt::ControlModifier | Qt::ShiftModifier) << "添加文件夹";
    QTest::newRow("Ctrl+Z opens the undo dialog") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "撤消重命名";
    QTest::newRow("Ctrl+R runs the batch") << int(Qt::Key_R) << int(Qt::ControlModifier) << "run";
  }
  void eachKeyReachesItsCommand() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, reached);
    KeysFixture f;
    QVERIFY(f.active);
    f.Open("PMenu");  // nothing selected: the pop-up disables removal and the manual rename
    f.Open("MenuEdit");
    f.Select({1});
    f.RecordNextDialog();
    f.ui.picks.push_back({"/p/added.txt"});
    QTest::keyClick(f.List(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (reached == "question") {
      QCOMPARE(f.ui.questions.size(), size_t(1));
      QCOMPARE(f.ui.questions[0].text, QStringLiteral("确实要将这“file1.txt”从列表中移除吗？"));
    } else if (reached == "pick") {
      QCOMPARE(f.window.List().Count(), 4u);
    } else if (reached == "run") {
      // The files listed do not exist: the run tries them all and says so.
      QCOMPARE(f.ui.messages.size(), size_t(1));
      QCOMPARE(f.ui.messages[0].text, QStringLiteral("操作结束，有 3 个文件重命名没有成功！"));
      return;
    } else {
      QCOMPARE(f.opened, QStringList{reached});
    }
    QCOMPARE(f.ui.messages.size(), size_t(0));
  }

  // The manual rename opens with the planned name selected without its
  // extension, so that typing a new name keeps the extension; a name that is
  // all extension, or a folder's, is selected whole.
  void theManualRenameSelectsTheNameWithoutItsExtension() {
    const struct {
      const char* name;
      const char* ext;
      QString selected;
    } cases[] = {{"file1", ".txt", "file1"},
                 {"照片.2024", ".jpg", QStringLiteral("照片.2024")},
                 {"", ".bashrc", ".bashrc"},
                 {"folder.d", "", "folder.d"}};
    for (const auto& c : cases) {
      KeysFixture f;
      QVERIFY(f.active);
      f.window.List().EntryAt(1).NewName = c.name;
      f.window.List().EntryAt(1).NewExt = c.ext;
      f.Select({1});
      QString selected;
      f.ui.dialogs.push_back([&](QDialog& d) {
        d.show();
        if (!QTest::qWaitForWindowActive(&d)) return int(QDialog::Rejected);
        selected = d.findChild<QLineEdit*>("TxtNew")->selectedText();
        return int(QDialog::Rejected);
      });
      QTest::keyClick(f.List(), Qt::Key_F2);
      QCOMPARE(selected, c.selected);
    }
  }

  void aDoubleClickOnARowRenamesThatRow() {
    KeysFixture f;
    QVERIFY(f.active);
    f.ui.dialogs.push_back([&f](QDialog& d) {
      f.opened << QString::fromStdString(static_cast<TFrmEdit&>(d).OldFileName);
      return int(QDialog::Rejected);
    });
    f.DoubleClick(f.RowCentre(2));
    QCOMPARE(f.opened, QStringList{"file2.txt"});
    f.DoubleClick(QPoint(5, f.List()->viewport()->height() - 5));
    QCOMPARE(f.ui.unscripted, 0);  // a double-click below the rows opens nothing
  }

  // The rename keys act on one selected row only; with none or several they
  // do nothing, without the warning the menu item gives.
  void theRenameKeysNeedExactlyOneSelectedRow() {
    KeysFixture f;
    QVERIFY(f.active);
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) QTest::keyClick(f.List(), key);
    f.Select({0, 2});
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) QTest::keyClick(f.List(), key);
    f.DoubleClick(f.RowCentre(1), Qt::ControlModifier);
    QCOMPARE(f.ui.unscripted, 0);
    QVERIFY(f.ui.messages.empty());
  }

  void ctrlASelectsEveryRow() {
    KeysFixture f;
    QVERIFY(f.active);
    QTest::keyClick(f.List(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.window.List().SelectedCount(), 3u);
    QCOMPARE(f.Status(), QStringLiteral(" 选定 3 个文件"));
  }

  void theMenusShowTheKeysBesideUnchangedCaptions() {
    KeysFixture f;
    QVERIFY(f.active);
    const struct {
      const char* item;
      QKeySequence key;
      QString caption;
    } shown[] = {
        {"PMenu_Del", QKeySequence(Qt::Key_Delete), QStringLiteral("删除(&D)")},
        {"MenuEdit_Rename", QKeySequence(Qt::Key_F2), QStringLiteral("手动修改文件名(&N)")},
        {"PMenu_Rename", QKeySequence(Qt::Key_F2), QStringLiteral("手动修改文件名(&H)")},
        {"MenuFile_AddFiles", QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("添加文件(&A)...")},
        {"MenuFile_AddFolder", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), QStringLiteral("添加文件夹(&D)...")},
        {"MenuExec_Cancel", QKeySequence(Qt::CTRL | Qt::Key_Z), QStringLiteral("撤消重命名(&C)")},
        {"MenuExec_Run", QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("批理重命名(&R)")}};
    for (const auto& s : shown) {
      QCOMPARE(f.Item(s.item)->shortcut(), s.key);
      QCOMPARE(f.Item(s.item)->text(), s.caption);
    }
  }

  // Clearing the list has no key, and the batch run only Ctrl+R.
  void noKeyClearsTheList() {
    KeysFixture f;
    QVERIFY(f.active);
    for (const char* item : {"ToolButton12_Action", "MenuFile_Clear", "PMenu_Clear", "ToolButton10_Action"})
      QVERIFY2(f.Item(item)->shortcut().isEmpty(), item);
    QStringList keys;
    for (const QShortcut* shortcut : f.window.findChildren<QShortcut*>()) keys << shortcut->key().toString();
    keys.sort();
    QCOMPARE(keys, (QStringList{"Ctrl+O", "Ctrl+R", "Ctrl+Shift+O", "Ctrl+Z", "Del", "Enter", "F2", "Return"}));
    keys.removeAll("Ctrl+R");
    for (const QString& key : keys) {
      f.ui.picks.push_back({});
      QTest::keySequence(f.List(), QKeySequence(key));
    }
    QCOMPARE(f.window.List().Count(), 3u);
    QVERIFY(!f.dir.Exists("history"));
  }

  void theHeaderShowsTheLastSortAndItsDirection() {
    KeysFixture f;
    QVERIFY(f.active);
    QHeaderView* header = f.List()->horizontalHeader();
    QVERIFY(!header->isSortIndicatorShown());
    for (const auto& [column, order] :
         {std::pair{2, Qt::DescendingOrder}, std::pair{0, Qt::AscendingOrder}, std::pair{0, Qt::DescendingOrder}}) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
      QVERIFY(header->isSortIndicatorShown());
      QCOMPARE(header->sortIndicatorSection(), column);
      QCOMPARE(header->sortIndicatorOrder(), order);
    }
  }

  void theSortShowsTheBusyPointerWhileItRuns() {
    KeysFixture f;
    QVERIFY(f.active);
    std::vector<bool> busy;
    QObject::connect(f.List()->model(), &QAbstractItemModel::modelAboutToBeReset, [&busy] {
      busy.push_back(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    f.window.LvFilesColumnClick(1);
    QCOMPARE(busy, std::vector<bool>{true});
    QVERIFY(!QGuiApplication::overrideCursor());
  }
};

QTEST_MAIN(TFrmMainKeysTest)
#include "TFrmMainKeysTest.moc"

/*
 * Tests the batch-rename run and its undo from the main window. The tests queue dialog handlers
 * and Yes answers on f.ui, trigger the actions, and then check the files on disk, the rows left in
 * the list, the history logs, the status text, the recorded paints and the pointer. Long runs are
 * made by swapping the fixture's clock, and a WhenProgressWindowOpens callback stands in for the
 * person at the progress window. ScopedFault, ScopedHook and OtherWindow make history writes fail,
 * watch the lock tries, or hold the history from another window.
 */
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <functional>

#include "core/history/History.h"
#include "dialogs/ProductInfo.h"
#include "support/FaultInjection.h"
#include "support/MainWindowFixture.h"
#include "support/OtherWindow.h"
#include "support/ProgressWindow.h"

using namespace quenlo;

namespace {

// Files files/0 to files/5, each holding its own name, listed and planned to
// get "-new" added.
void AddSixPlanned(MainWindowFixture& f) {
  // Each file's content is its own number, so a later read shows which file ended up under which
  // name.
  QStringList files;
  for (int i = 0; i < 6; ++i)
    files << QString::fromStdString(f.dir.Touch("files/" + std::to_string(i), std::to_string(i)));
  f.Add(files);
  for (std::size_t i = 0; i < 6; ++i) f.window.List().EntryAt(i).NewName += "-new";
}

// Undoes the newest run through the undo dialog, answering Yes, and hands the
// dialog to then before it closes.
void UndoNewestRun(MainWindowFixture& f, const std::function<void(QDialog&)>& then = {}) {
  // f is captured by reference, so the handler must run before the fixture goes.
  f.ui.dialogs.push_back([&f, then](QDialog& d) {
    auto* times = d.findChild<QComboBox*>("CmbFileNames");
    times->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the test emits it itself to pick the newest run.
    emit times->activated(0);
    // The Yes is queued before the click, ready for the confirmation that BtnReturn asks.
    f.ui.answers.push_back(true);
    d.findChild<QPushButton*>("BtnReturn")->click();
    if (then) then(d);
    return int(QDialog::Rejected);
  });
  f.window.MenuExec_CancelClick();
}

}  // namespace

class BatchRunCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void anEmptyListOnlyWarns() {
    MainWindowFixture f;
    f.window.findChild<QAction*>("ToolButton12_Action")->trigger();
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(f.ui.messages[0].text, QStringLiteral("请选先添加需要重命名的文件！"));
    // With an empty list, neither the history folder nor his.bin is created.
    QVERIFY(!f.dir.Exists("history"));
    QVERIFY(!f.dir.Exists("his.bin"));
  }

  void undoOpensFromTheToolbarEvenWithAnEmptyList() {
    MainWindowFixture f;
    QString caption;
    f.ui.dialogs.push_back([&](QDialog& d) {
      caption = d.windowTitle();
      return int(QDialog::Rejected);
    });
    f.window.findChild<QAction*>("ToolButton9_Action")->trigger();
    QCOMPARE(caption, QStringLiteral("撤消重命名"));
    QCOMPARE(f.ui.unscripted, 0);
  }

  void successEmptiesTheListInOneViewChange() {
    MainWindowFixture f;
    const QString a = QString::fromStdString(f.dir.Touch("files/a.txt"));
    const QString b = QString::fromStdString(f.dir.Touch("files/b.txt"));
    f.Add({a, b});
    // Success must clear the list with one model reset and no row-by-row removals.
    QSignalSpy resets(f.List()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(f.List()->model(), &QAbstractItemModel::rowsRemoved);
    f.window.findChild<QAction*>("MenuExec_Run")->trigger();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(removals.count(), 0);
    QCOMPARE(f.window.List().Count(), 0u);
    QCOMPARE(f.Status(), QStringLiteral(" 就绪..."));
    QCOMPARE(f.ui.messages.back().icon, Interaction::Icon::Information);
    QCOMPARE(f.ui.messages.back().text, QStringLiteral("批量重命名成功！"));
    QCOMPARE(ListHistoryLogs(f.dir.Path()).size(), size_t(1));
  }

  void failuresAreCountedAndKeepTheirSelection() {
    MainWindowFixture f;
    const QString present = QString::fromStdString(f.dir.Touch("files/a.txt"));
    // The two /nowhere paths fail. Row 2 is selected, and after the present file leaves, that
    // failure sits in row 1 with its selection kept.
    f.Add({"/nowhere/x.txt", present, "/nowhere/y.txt"});
    f.Select({2});
    f.window.RunBatchRename();
    QCOMPARE(f.window.List().Count(), 2u);
    QCOMPARE(QString::fromStdString(f.window.List().EntryAt(1).Status), QStringLiteral("失败：原文件不存在"));
    // Column 4 of the view shows the entry's status.
    QCOMPARE(f.List()->model()->index(1, 4).data().toString(), QStringLiteral("失败：原文件不存在"));
    QVERIFY(f.List()->selectionModel()->isRowSelected(1, {}));
    QCOMPARE(f.Status(), QStringLiteral(" 选定 1 个文件"));
    QCOMPARE(f.ui.messages.back().icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages.back().text, QStringLiteral("操作结束，有 2 个文件重命名没有成功！"));
  }

  // The run takes no input, so the status bar is painted at once: the first
  // entry at the start, later ones at most every 100 ms.
  void progressShowsInTheStatusBarWhileTheRunGoes() {
    MainWindowFixture f;
    QStringList paths;
    // 1234 missing files all fail, so the run is long only in steps, not in disk work.
    for (int i = 0; i < 1234; ++i) paths << QString("/nowhere/%1.txt").arg(i);
    f.Add(paths);
    QElapsedTimer clock;
    clock.start();
    f.window.findChild<QAction*>("ToolButton12_Action")->trigger();
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!f.ui.paints.empty());
    // The first paint is at step 0, with the total grouped as "1,234".
    QCOMPARE(f.ui.paints[0].text, QStringLiteral(" 正在重命名 0 / 1,234"));
    // Throttle bound: one paint at the start, plus at most one for each full 100 ms the run took.
    QVERIFY(std::ssize(f.ui.paints) <= 1 + elapsed / 100);
    for (const auto& paint : f.ui.paints) {
      QVERIFY2(paint.text.startsWith(QStringLiteral(" 正在重命名 ")) && paint.text.endsWith(" / 1,234"),
               qPrintable(paint.text));
      QVERIFY(paint.busy);
    }
    QCOMPARE(f.Status(), QStringLiteral(" 1234 个文件"));
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  void theUndoShowsItsProgressInTheMainStatusBar() {
    MainWindowFixture f;
    f.Add({QString::fromStdString(f.dir.Touch("files/a.txt")), QString::fromStdString(f.dir.Touch("files/b.txt"))});
    f.window.RunBatchRename();
    f.ui.paints.clear();
    QString statusAfterUndo;
    UndoNewestRun(f, [&](QDialog&) { statusAfterUndo = f.Status(); });
    QVERIFY(f.dir.Exists("files/a.txt"));
    QVERIFY(!f.ui.paints.empty());
    QCOMPARE(f.ui.paints[0].text, QStringLiteral(" 正在撤消 0 / 2"));
    QVERIFY(f.ui.paints[0].busy);
    QCOMPARE(statusAfterUndo, QStringLiteral(" 就绪..."));
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  // A run of more than a second offers its progress window, and 停止 ends it
  // after the file it is on. Meanwhile the main window takes neither clicks
  // nor keys. What ran is logged and can be undone; the entries not reached
  // stay without a text, also one an earlier run left; the status bar tells
  // what the run did, and no message box interrupts.
  void aLongRunStopsAfterTheCurrentFileAndCanBeUndone() {
    MainWindowFixture f;
    f.window.show();
    // The window must be shown and active so that the window-system input below reaches it.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    AddSixPlanned(f);
    // A file already named 4-new makes renaming entry 4 fail.
    f.dir.Touch("files/4-new", "taken");
    f.window.List().EntryAt(0).Status = "失败";  // left by an earlier run
    f.window.List().EntryAt(0).FailureError = EACCES;
    // Input as the window system hands it to the main window: a click on
    // 添加文件 and its key each open the file dialog, unscripted, and a drop
    // of a path that does not exist onto the list is refused in a message.
    QWindow* main = f.window.windowHandle();
    // The positions are mapped into the window's coordinates, since the events go to its QWindow.
    const QPoint add = f.window.findChild<QWidget*>("ToolButton1")->mapTo(&f.window, QPoint(8, 8));
    const QPoint list = f.List()->viewport()->mapTo(&f.window, f.List()->viewport()->rect().center());
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile("/nowhere/dropped.txt")});
    const auto tryInput = [&] {
      QTest::mouseClick(main, Qt::LeftButton, {}, add);
      QTest::keyClick(main, Qt::Key_O, Qt::ControlModifier);
      QDragEnterEvent enter(list, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(main, &enter);
      QDropEvent drop(list, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(main, &drop);
    };
    // Before the run, input works: the click and Ctrl+O each open an unscripted dialog, and the
    // drop gives one refusal message.
    tryInput();
    QCOMPARE(f.ui.unscripted, 2);
    QCOMPARE(f.ui.messages.size(), size_t(1));
    f.ui.messages.clear();

    f.ui.clock = ThirdOfASecondPerRead();
    QString shown;
    const WhenProgressWindowOpens person([&](TFrmProgress& window) {
      shown = window.windowTitle() + " " + window.findChild<QLabel*>("LblDone")->text();
      // The same input, tried while the progress window is up, must reach nothing: the counts
      // after the run are unchanged.
      tryInput();
      window.findChild<QPushButton*>("BtnStop")->click();
    });
    f.window.findChild<QAction*>("MenuExec_Run")->trigger();
    QVERIFY(person.Came());
    QCOMPARE(shown, QStringLiteral("正在重命名 3 / 6"));
    QCOMPARE(f.ui.unscripted, 2);
    QVERIFY(f.ui.messages.empty());
    // The run goes from the bottom entry up and had done three files when the window showed.
    // Stopping ends it after file 3: files 5 and 3 are renamed, and 4 fails.
    QCOMPARE(f.Status(), QStringLiteral(" 已停止，已重命名 2 个文件，1 个失败"));
    // Columns 0 and 4 are joined by ":". The renamed rows 3 and 5 have left. Entry 0, never
    // reached, has lost its earlier "失败".
    QCOMPARE(f.Rows({0, 4}, ":"), (QStringList{"0:", "1:", "2:", "4:失败"}));
    for (const char* name : {"0", "1", "2", "4"}) QCOMPARE(f.dir.Read(std::string("files/") + name), std::string(name));
    QCOMPARE(f.dir.Read("files/5-new"), std::string("5"));
    QCOMPARE(f.dir.Read("files/3-new"), std::string("3"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QGuiApplication::overrideCursor());

    // A constant clock keeps the undo short.
    f.ui.clock = [] { return qint64(0); };
    UndoNewestRun(f);
    for (const char* name : {"3", "4", "5"}) QCOMPARE(f.dir.Read(std::string("files/") + name), std::string(name));
    // The undo puts back only what ran: 3 and 5 get their names back, and 4-new is still the file
    // that blocked entry 4.
    QCOMPARE(f.dir.Read("files/4-new"), std::string("taken"));
    // Undoing the whole run removes its log.
    QVERIFY(ListHistoryLogs(f.dir.Path()).empty());
  }

  // A long undo stopped with Esc: the rows undone leave the dialog and the
  // log, the others stay in both.
  void aLongUndoStopsAndKeepsTheRowsNotReached() {
    MainWindowFixture f;
    AddSixPlanned(f);
    f.window.RunBatchRename();
    QCOMPARE(f.window.List().Count(), 0u);

    f.ui.clock = ThirdOfASecondPerRead();
    QString caption;
    const WhenProgressWindowOpens person([&](TFrmProgress& window) {
      caption = window.windowTitle();
      // Esc in the progress window stops the undo like 停止.
      QTest::keyClick(&window, Qt::Key_Escape);
    });
    QStringList rowsLeft;
    UndoNewestRun(f, [&](QDialog& d) {
      // The handler runs after BtnReturn's undo has ended, so these are the dialog's rows left by
      // the stop.
      rowsLeft = RowTexts(*d.findChild<QTableView*>("LvFiles")->model(), {0, 2}, ":");
    });
    QVERIFY(person.Came());
    QCOMPARE(caption, QStringLiteral("正在撤消"));
    // The log holds the run's order, from the bottom entry up; the undo walks
    // it backwards and stopped before its fourth row.
    QCOMPARE(rowsLeft, (QStringList{"5:", "4:", "3:"}));
    for (const char* name : {"0", "1", "2"}) QCOMPARE(f.dir.Read(std::string("files/") + name), std::string(name));
    for (const char* name : {"3", "4", "5"})
      QCOMPARE(f.dir.Read(std::string("files/") + name + "-new"), std::string(name));
    const std::vector<std::string> logs = ListHistoryLogs(f.dir.Path());
    QCOMPARE(logs.size(), size_t(1));
    // The log keeps just the three rows not undone.
    QCOMPARE(ReadHistoryLog(f.dir.Path(), logs[0]).size(), size_t(3));
  }

  void aBlockedHistoryFolderShowsTheErrorAndTouchesNothing() {
    MainWindowFixture f;
    // A file where the history folder belongs makes the run fail before any rename; the message
    // names that path.
    f.dir.Touch("history", "a file where the folder belongs");
    const QString a = QString::fromStdString(f.dir.Touch("files/a.txt", "A"));
    f.Add({a});
    f.window.List().EntryAt(0).NewName = "moved";
    f.window.findChild<QAction*>("MenuExec_Run")->trigger();
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Critical);
    QVERIFY2(f.ui.messages[0].text.contains(QString::fromStdString(f.dir.Path("history"))),
             qPrintable(f.ui.messages[0].text));
    QCOMPARE(f.dir.Read("files/a.txt"), std::string("A"));
    QCOMPARE(f.window.List().Count(), 1u);
    QCOMPARE(QString::fromStdString(f.window.List().EntryAt(0).Status), QString());
    QCOMPARE(f.Status(), QStringLiteral(" 1 个文件"));
  }

  void aHistoryFailureInTheMiddleLeavesTheStatusBarCountingTheEntriesLeft() {
    MainWindowFixture f;
    QStringList files;
    for (const char* name : {"1", "2", "3", "4"})
      files << QString::fromStdString(f.dir.Touch(std::string("files/") + name));
    f.Add(files);
    for (std::size_t i = 0; i < 4; ++i) f.window.List().EntryAt(i).NewName += "-new";
    // A history write fails with ENOSPC partway through. Two entries are left in the list, and the
    // status bar counts those two rather than the original four.
    const ScopedFault diskFull(fs::Call::Write, "history", ENOSPC, 2);
    f.window.findChild<QAction*>("MenuExec_Run")->trigger();
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Critical);
    QCOMPARE(f.window.List().Count(), 2u);
    QCOMPARE(f.Status(), QStringLiteral(" 2 个文件"));
  }

  void anotherWindowHoldingTheHistoryRefusesTheRunWithABusyCursor() {
    MainWindowFixture f;
    f.Add({QString::fromStdString(f.dir.Touch("files/a.txt", "A"))});
    f.window.List().EntryAt(0).NewName = "moved";
    // OtherWindow holds the history lock for the whole test, so every lock try fails.
    const OtherWindow other(f.dir.Path());
    std::vector<int> cursors;  // the override cursor at each try of the lock
    {
      // Returning 0 lets each call go through unchanged. Each Lock try records the pointer's
      // shape, or -1 when there is no override pointer.
      const ScopedHook watch([&](fs::Call call, const std::string&) {
        if (call == fs::Call::Lock)
          cursors.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
        return 0;
      });
      f.window.findChild<QAction*>("MenuExec_Run")->trigger();
    }
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Information);
    QCOMPARE(f.ui.messages[0].title, kProductName);
    QCOMPARE(f.ui.messages[0].text, QStringLiteral("另一个窗口正在使用历史记录，请稍后再试。"));
    QVERIFY(cursors.size() > 1);
    // The run retried the lock more than once, and every try was under the wait pointer.
    QCOMPARE(std::count(cursors.begin(), cursors.end(), int(Qt::WaitCursor)), std::ptrdiff_t(cursors.size()));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.dir.Read("files/a.txt"), std::string("A"));
    QVERIFY(!f.dir.Exists("files/moved.txt"));
    QCOMPARE(f.window.List().Count(), 1u);
    QCOMPARE(QString::fromStdString(f.window.List().EntryAt(0).Status), QString());
    // A refused run leaves no history folder or his.bin behind.
    QVERIFY(!f.dir.Exists("history"));
    QVERIFY(!f.dir.Exists("his.bin"));
  }
};

QTEST_MAIN(BatchRunCommandTest)
#include "BatchRunCommandTest.moc"

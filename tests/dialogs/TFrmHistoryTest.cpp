/*
 * Checks the undo dialog over the rename history: the list of run times, the rows of a chosen log,
 * and the undo and delete buttons. Each test sets up a HistoryFixture whose Run calls make renames
 * and their logs, then builds TFrmHistory on the fixture's scripted person and app folder. The
 * person answers questions from its answers queue and records every message and question. Each
 * test therefore checks both what the dialog said and what happened on disk: restored files, log
 * files and the his.bin registry. Scoped faults and hooks make renames, reads and locking fail, or
 * watch them, while they are in scope.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cerrno>

#include "core/history/HistoryLock.h"
#include "dialogs/ProductInfo.h"
#include "dialogs/UFrmHistory.h"
#include "support/ComboItems.h"
#include "support/DialogChecks.h"
#include "support/FaultInjection.h"
#include "support/OtherWindow.h"
#include "support/RunFixture.h"
#include "support/ScriptedInteraction.h"
#include "support/ViewTexts.h"

using namespace quenlo;

namespace {

// The time of the first run; later runs add seconds to it.
constexpr std::time_t kFirst = 1273000000;

// Runs whose logs the dialog offers, and a scripted person.
struct HistoryFixture : RunFixture {
  ScriptedInteraction ui;

  // Reads a log by its stamp, so its contents can be compared before and after.
  std::string LogText(const std::string& stamp) { return dir.Read("app/history/" + stamp + ".txt"); }
  // A log of one line by hand, under a name no clock gives, and registered.
  void Log(const std::string& stamp, const std::string& oldName, const std::string& newName) {
    // One line for files/oldName renamed to newName, ended with CR LF as the logs are.
    dir.Touch("app/history/" + stamp + ".txt", FormatHistoryLine({dir.Path("files/" + oldName), newName}) + "\r\n");
    // Registering adds the log to the runs the dialog offers, done while holding the history lock.
    RegisterHistoryLog(app, HistoryLogPath(app, stamp), HistoryLock(app));
  }
};

// The run times, as the drop-down list shows them.
QStringList Times(TFrmHistory& d) { return ComboItems(d.findChild<QComboBox*>("CmbFileNames")); }

void Choose(TFrmHistory& d, int index) {
  auto* combo = d.findChild<QComboBox*>("CmbFileNames");
  combo->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, so the signal a user's pick raises is emitted
  // by hand.
  emit combo->activated(index);
}

// The old name, new name and status of each row, joined by "|"; the location column is left out.
QStringList Rows(TFrmHistory& d) { return RowTexts(*d.findChild<QTableView*>("LvFiles")->model(), {0, 1, 2}, "|"); }

void Click(TFrmHistory& d, const char* button) { d.findChild<QPushButton*>(button)->click(); }

}  // namespace

class TFrmHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithItsLayoutNoTimeChosenAndNoDefaultButton() {
    HistoryFixture f;
    TFrmHistory d(f.ui, f.app);
    QCOMPARE(d.windowTitle(), QStringLiteral("撤消重命名"));
    CheckPlaces(d);
    QCOMPARE(d.findChild<QLabel*>("StaticText1")->text(), QStringLiteral("时间选择"));
    // The walk starts at the list and wraps round to reach the drop-down list last.
    QCOMPARE(TabOrder(d, "LvFiles"), (QStringList{"LvFiles", "BtnReturn", "BtnCancel", "BtnDel", "CmbFileNames"}));
    auto* combo = d.findChild<QComboBox*>("CmbFileNames");
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->maxVisibleItems(), 15);
    // No time is chosen at first, so no rows show.
    QCOMPARE(combo->currentIndex(), -1);
    for (const char* name : {"BtnReturn", "BtnDel", "BtnCancel"})
      QVERIFY(!d.findChild<QPushButton*>(name)->autoDefault());
    auto* list = d.findChild<QTableView*>("LvFiles");
    const int widths[] = {150, 150, 100, 300};
    const QStringList captions = {"原文件名", "新文件名", "执行状态", "位置"};
    for (int c = 0; c < 4; ++c) {
      // Column widths and captions, checked column by column.
      QCOMPARE(list->columnWidth(c), widths[c]);
      QCOMPARE(list->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
    }
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
  }

  void withoutAChosenTimeBothButtonsAskForOne() {
    HistoryFixture f;
    TFrmHistory d(f.ui, f.app);
    QVERIFY(Times(d).isEmpty());
    d.show();
    for (const char* button : {"BtnReturn", "BtnDel"}) {
      Click(d, button);
      // back() is the newest message, the one this click just raised.
      QCOMPARE(f.ui.messages.back().text, QStringLiteral("请先进行时间选择。"));
      QCOMPARE(f.ui.messages.back().icon, Interaction::Icon::Warning);
      // Each refusal hands the focus to the time list.
      QCOMPARE(d.focusWidget(), d.findChild<QWidget*>("CmbFileNames"));
    }
    // Neither button asked a question.
    QVERIFY(f.ui.questions.empty());
  }

  void withLogsPresentNoTimeIsChosenAndTheButtonsTouchNothing() {
    HistoryFixture f;
    // The run renames files/a to x, so x still holding "a" later means nothing was undone.
    f.Run(kFirst, {{"a", "x"}});
    const std::string log = f.LogText(HistoryStamp(kFirst));
    TFrmHistory d(f.ui, f.app);
    QCOMPARE(Times(d).size(), 1);
    QCOMPARE(d.findChild<QComboBox*>("CmbFileNames")->currentIndex(), -1);
    QVERIFY(Rows(d).isEmpty());
    f.ui.answers = {true, true};  // were a question asked, it would be confirmed
    for (const char* button : {"BtnReturn", "BtnDel"}) {
      Click(d, button);
      QCOMPARE(f.ui.messages.back().text, QStringLiteral("请先进行时间选择。"));
    }
    QVERIFY(f.ui.questions.empty());
    QCOMPARE(f.Content("x"), std::string("a"));
    // The log is compared byte for byte, so no rewrite can go unseen.
    QCOMPARE(f.LogText(HistoryStamp(kFirst)), log);
    QCOMPARE(Times(d).size(), 1);
  }

  void offersRunsNewestFirstAndShowsTheirLines() {
    HistoryFixture f;
    f.Run(kFirst, {{"a.jpg", "x"}});
    f.Run(kFirst + 60, {{"b.jpg", "y.jpg"}, {"c.jpg", "z.jpg"}});
    TFrmHistory d(f.ui, f.app);
    // The newest run comes first.
    QCOMPARE(Times(d), (QStringList{QString::fromStdString(HistoryStamp(kFirst + 60)),
                                    QString::fromStdString(HistoryStamp(kFirst))}));
    Choose(d, 0);
    // The rows come in the reverse of the order the pairs were given.
    QCOMPARE(Rows(d), (QStringList{"c.jpg|z.jpg|", "b.jpg|y.jpg|"}));
    // The location is the folder part of the path, taken from the first row.
    QCOMPARE(d.findChild<QTableView*>("LvFiles")->model()->index(0, 3).data().toString(),
             QString::fromStdString(f.dir.Path("files/")));
  }

  void undoAsksThenRetriesOnlyTheRowsThatFailed() {
    HistoryFixture f;
    f.Run(kFirst, {{"a", "x"}, {"b", "y"}});
    // A new files/a blocks undoing x back to a.
    f.dir.Touch("files/a", "taken");
    TFrmHistory d(f.ui, f.app);
    Choose(d, 0);
    Click(d, "BtnReturn");  // answered No
    QCOMPARE(f.ui.questions.back().text, QStringLiteral("确定要撤消重命名？"));
    // Answering No leaves the rows as they were.
    QCOMPARE(Rows(d).size(), 2);

    f.ui.answers.push_back(true);
    // Counts model resets, to show that the list is rebuilt once for each undo.
    QSignalSpy resets(d.findChild<QTableView*>("LvFiles")->model(), &QAbstractItemModel::modelReset);
    Click(d, "BtnReturn");
    QCOMPARE(resets.count(), 1);
    // Only the failed row stays, now with its status, while b was restored.
    QCOMPARE(Rows(d), QStringList{"a|x|失败"});
    QCOMPARE(f.Content("b"), std::string("b"));
    // The same time stays chosen after the undo.
    QCOMPARE(d.findChild<QComboBox*>("CmbFileNames")->currentIndex(), 0);

    // Removing the blocker lets the retry restore a.
    std::filesystem::remove(f.dir.Path("files/a"));
    f.ui.answers.push_back(true);
    Click(d, "BtnReturn");
    // Nothing failed this time, so no row is left.
    QVERIFY(Rows(d).isEmpty());
    QCOMPARE(f.dir.Read("files/a"), std::string("a"));
    Choose(d, 0);
    // Choosing the time again reads no rows, so the finished undo left nothing in that log.
    QVERIFY(Rows(d).isEmpty());
  }

  // A row that could not be undone tells why in its tooltip.
  void failedRowsTellWhyInTheirTooltips() {
    HistoryFixture f;
    // Four renames, three of which are made to fail in three different ways.
    f.Run(kFirst, {{"a", "x"}, {"b", "y"}, {"c", "z"}, {"d", "w"}});
    f.dir.Touch("files/a", "taken");
    // With y gone, undoing b has nothing to rename.
    std::filesystem::remove(f.dir.Path("files/y"));
    TFrmHistory d(f.ui, f.app);
    Choose(d, 0);
    f.ui.answers.push_back(true);
    // The rename of files/z fails with a permission error for as long as denied lives.
    const ScopedFault denied(fs::Call::Rename, "files/z", EACCES);
    Click(d, "BtnReturn");
    const QAbstractItemModel* model = d.findChild<QTableView*>("LvFiles")->model();
    QStringList tips;
    // The reason is in column 3's tooltip; undoing d succeeds and leaves no row.
    for (int r = 0; r < model->rowCount(); ++r)
      tips << model->index(r, 0).data().toString() + ":" + model->index(r, 3).data(Qt::ToolTipRole).toString();
    // The log holds the run's lines from the bottom entry up.
    QCOMPARE(tips, (QStringList{QStringLiteral("c:没有权限"), QStringLiteral("b:文件或文件夹不存在"),
                                QStringLiteral("a:目标位置已有同名文件")}));
  }

  // The status column widens to show a failure text whole, and is back at
  // its start width once no row has a status.
  void theStatusColumnShowsAFailureWhole() {
    HistoryFixture f;
    f.Run(kFirst, {{"a", "x"}});
    // Removing x makes its undo fail with the missing-file status.
    std::filesystem::remove(f.dir.Path("files/x"));
    TFrmHistory d(f.ui, f.app);
    d.show();
    Choose(d, 0);
    f.ui.answers.push_back(true);
    Click(d, "BtnReturn");
    const QString failure = QString::fromUtf8(kUndoStatusMissing);
    QCOMPARE(Rows(d), QStringList{"a|x|" + failure});
    auto* list = d.findChild<QTableView*>("LvFiles");
    // An item view cuts a text that leaves less than its margins free.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int needed = list->fontMetrics().horizontalAdvance(failure) + margins;
    // A guard: were the text narrow, the width check below would prove nothing.
    QVERIFY2(needed > 100, "the text would fit the start width anyway");
    QVERIFY(list->columnWidth(2) >= needed);

    // Choosing the time again reloads the row without a status.
    Choose(d, 0);
    QCOMPARE(Rows(d), QStringList{"a|x|"});
    // The status column is back at its start width of 100.
    QCOMPARE(list->columnWidth(2), 100);
  }

  // Two runs within one second share one log, offered once.
  void deleteAsksThenDropsTheLogAndTheEntry() {
    HistoryFixture f;
    f.Run(kFirst, {{"a", "x"}});
    // The same second as the first run, so its line goes into the same log.
    f.Run(kFirst, {{"b", "y"}});
    f.Run(kFirst + 60, {{"c", "z"}});
    TFrmHistory d(f.ui, f.app);
    QCOMPARE(Times(d), (QStringList{QString::fromStdString(HistoryStamp(kFirst + 60)),
                                    QString::fromStdString(HistoryStamp(kFirst))}));
    // Index 1 is the older time, the shared log with two rows.
    Choose(d, 1);
    Click(d, "BtnDel");  // answered No
    QCOMPARE(f.ui.questions.back().text, QStringLiteral("确定要删除此重命名操作记录。"));
    QCOMPARE(Rows(d).size(), 2);

    f.ui.answers.push_back(true);
    Click(d, "BtnDel");
    // The time is gone from the list, and none is chosen.
    QCOMPARE(Times(d).size(), 1);
    QCOMPARE(d.findChild<QComboBox*>("CmbFileNames")->currentIndex(), -1);
    QVERIFY(Rows(d).isEmpty());
    QCOMPARE(f.dir.Read("files/x"), std::string("a"));  // deleting renames nothing
    Choose(d, 0);
    QCOMPARE(Rows(d), QStringList{"c|z|"});
    // A new dialog reads the registry afresh and also sees only one time.
    QCOMPARE(TFrmHistory(f.ui, f.app).findChild<QComboBox*>("CmbFileNames")->count(), 1);
    // The registry keeps only the remaining log's path, ended with CR LF.
    QCOMPARE(f.dir.Read("app/his.bin"), HistoryLogPath(f.app, HistoryStamp(kFirst + 60)) + "\r\n");
  }

  // A log whose name ends in a blank is another log than the one without it:
  // the rows, the undo and the deletion each act on the log chosen.
  void aLogWhoseNameEndsInABlankIsChosenByItsExactName() {
    HistoryFixture f;
    const std::string plain = "2020-01-01 10-00-00";
    const std::string blank = plain + " ";
    f.dir.Touch("files/p-new", "p");
    f.dir.Touch("files/q-new", "q");
    // The plain name is registered first, so the one ending in a blank is the newest.
    f.Log(plain, "p", "p-new");
    f.Log(blank, "q", "q-new");
    TFrmHistory d(f.ui, f.app);
    QCOMPARE(Times(d).size(), 2);
    Choose(d, 0);  // the newest registration: the name with the blank
    QCOMPARE(Rows(d), QStringList{"q|q-new|"});
    f.ui.answers.push_back(true);
    Click(d, "BtnReturn");
    QVERIFY(Rows(d).isEmpty());
    QCOMPARE(f.Content("q"), std::string("q"));
    // Undoing removed the blank-named log, while the plain log and its rename stay.
    QVERIFY(!f.dir.Exists("app/history/" + blank + ".txt"));
    QCOMPARE(f.Content("p-new"), std::string("p"));
    QVERIFY(f.dir.Exists("app/history/" + plain + ".txt"));

    // The blank-named log is written and registered again, this time renaming q to q-again.
    f.Log(blank, "q", "q-again");
    // Index 1 shows the plain log's row.
    Choose(d, 1);
    QCOMPARE(Rows(d), QStringList{"p|p-new|"});
    Choose(d, 0);
    f.ui.answers.push_back(true);
    Click(d, "BtnDel");
    // Delete on index 0 removes only the blank-named log.
    QVERIFY(!f.dir.Exists("app/history/" + blank + ".txt"));
    QVERIFY(f.dir.Exists("app/history/" + plain + ".txt"));
  }

  // Both names show as two replacement marks; the item's bytes still choose
  // its own log for the rows, the undo and the deletion.
  void aLogNamedInBytesThatAreNotUtf8IsChosenByThem() {
    HistoryFixture f;
    // Two bytes that are not valid UTF-8.
    const std::string odd = "\xff\xfe";
    const std::string marks = "\xEF\xBF\xBD\xEF\xBF\xBD";  // the UTF-8 of two replacement marks
    f.dir.Touch("files/odd-new", "odd");
    f.dir.Touch("files/marks-new", "marks");
    f.Log(odd, "odd", "odd-new");
    f.Log(marks, "marks", "marks-new");
    TFrmHistory d(f.ui, f.app);
    // U+FFFD twice, which is how both names are shown.
    const QString shown = QString(2, QChar(0xFFFD));
    QCOMPARE(Times(d), (QStringList{shown, shown}));
    Choose(d, 1);  // the older registration
    QCOMPARE(Rows(d), QStringList{"odd|odd-new|"});
    f.ui.answers.push_back(true);
    Click(d, "BtnReturn");
    QVERIFY(Rows(d).isEmpty());
    QCOMPARE(f.Content("odd"), std::string("odd"));
    // The undo removed only the odd log; the marks run stays as it was.
    QVERIFY(!f.dir.Exists("app/history/" + odd + ".txt"));
    QCOMPARE(f.Content("marks-new"), std::string("marks"));
    QVERIFY(f.dir.Exists("app/history/" + marks + ".txt"));

    Choose(d, 0);
    QCOMPARE(Rows(d), QStringList{"marks|marks-new|"});
    f.ui.answers.push_back(true);
    Click(d, "BtnDel");
    QVERIFY(!f.dir.Exists("app/history/" + marks + ".txt"));
    // Deleting the marks log left its rename in place.
    QCOMPARE(f.Content("marks-new"), std::string("marks"));
  }

  void anotherWindowHoldingTheHistoryKeepsUndoAndDeleteFromTouchingAnything() {
    HistoryFixture f;
    f.Run(kFirst, {{"a", "x"}});
    const std::string log = f.LogText(HistoryStamp(kFirst));
    TFrmHistory d(f.ui, f.app);
    Choose(d, 0);
    // Holds the history, as another window would, for as long as it lives.
    const OtherWindow other(f.app);
    f.ui.answers = {true, true};
    std::vector<int> cursors;  // the override cursor at each try of the lock
    {
      // Records the cursor shape, or -1 when none is set, on every lock call.
      const ScopedHook watch([&](fs::Call call, const std::string&) {
        if (call == fs::Call::Lock)
          cursors.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
        return 0;
      });
      for (const char* button : {"BtnReturn", "BtnDel"}) {
        Click(d, button);
        // A busy history brings an information message rather than a warning, titled with the
        // product name.
        QCOMPARE(f.ui.messages.back().icon, Interaction::Icon::Information);
        QCOMPARE(f.ui.messages.back().title, kProductName);
        QCOMPARE(f.ui.messages.back().text, QStringLiteral("另一个窗口正在使用历史记录，请稍后再试。"));
      }
    }
    QCOMPARE(f.ui.messages.size(), size_t(2));
    QVERIFY(!cursors.empty());
    // Every try of the lock ran under the wait cursor.
    QCOMPARE(std::count(cursors.begin(), cursors.end(), int(Qt::WaitCursor)), std::ptrdiff_t(cursors.size()));
    // The cursor is restored once the buttons return.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(Rows(d), QStringList{"a|x|"});
    QCOMPARE(Times(d).size(), 1);
    QCOMPARE(d.findChild<QComboBox*>("CmbFileNames")->currentIndex(), 0);
    QCOMPARE(f.Content("x"), std::string("a"));
    // files/a was not brought back.
    QVERIFY(!f.dir.Exists("files/a"));
    QCOMPARE(f.LogText(HistoryStamp(kFirst)), log);
  }

  void historyFailuresShowTheErrorBox() {
    HistoryFixture f;
    std::string lines;
    // A long log, so some rows can be read before the failure.
    for (int i = 0; i < 20000; ++i) lines += "/f/" + std::to_string(i) + "|n\r\n";
    f.dir.Touch("app/history/" + HistoryStamp(kFirst) + ".txt", lines);
    RegisterHistoryLog(f.app, HistoryLogPath(f.app, HistoryStamp(kFirst)), HistoryLock(f.app));
    {
      // Reading the registry fails while this scope lasts.
      const ScopedFault unreadable(fs::Call::Read, "his.bin", EIO);
      TFrmHistory d(f.ui, f.app);
      // The dialog still opens, with no times, and names the file it could not read.
      QVERIFY(Times(d).isEmpty());
      QCOMPARE(f.ui.messages.back().icon, Interaction::Icon::Critical);
      QVERIFY(f.ui.messages.back().text.contains("his.bin"));
    }
    // Built after the first fault's scope has ended, so the registry reads well and the next fault
    // hits only the chosen log.
    TFrmHistory d(f.ui, f.app);
    const ScopedFault unreadable(fs::Call::Read, "history", EIO, 1);
    Choose(d, 0);
    QCOMPARE(f.ui.messages.back().icon, Interaction::Icon::Critical);
    // The rows read before the failure stay in the list.
    QVERIFY2(Rows(d).size() > 0 && Rows(d).size() < 20000, "the rows read before the failure stay");
  }
};

QTEST_MAIN(TFrmHistoryTest)
#include "TFrmHistoryTest.moc"

#include <QSignalSpy>
#include <QTest>

#include "History.h"
#include "MainWindowFixture.h"

using namespace quenlo;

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
    f.Add({"/nowhere/x.txt", present, "/nowhere/y.txt"});
    f.Select({2});
    f.window.RunBatchRename();
    QCOMPARE(f.window.List().Count(), 2u);
    QCOMPARE(QString::fromStdString(f.window.List().EntryAt(1).Status), QStringLiteral("失败：原文件不存在"));
    QCOMPARE(f.List()->model()->index(1, 4).data().toString(), QStringLiteral("失败：原文件不存在"));
    QVERIFY(f.List()->selectionModel()->isRowSelected(1, {}));
    QCOMPARE(f.Status(), QStringLiteral(" 选定 1 个文件"));
    QCOMPARE(f.ui.messages.back().icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages.back().text, QStringLiteral("操作结束，有 2 个文件重命名没有成功！"));
  }

  void aBlockedHistoryFolderShowsTheErrorAndTouchesNothing() {
    MainWindowFixture f;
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
};

QTEST_MAIN(BatchRunCommandTest)
#include "BatchRunCommandTest.moc"

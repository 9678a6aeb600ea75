#include <QApplication>
#include <QBrush>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/history/History.h"
#include "support/FaultInjection.h"
#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// The columns of a row drawn in a colour of their own, and the row's tooltip
// (the same in every column).
struct RowLook {
  QList<int> coloured;
  QString tip;
  friend bool operator==(const RowLook&, const RowLook&) = default;
};

char* toString(const RowLook& look) {
  QStringList columns;
  for (int c : look.coloured) columns << QString::number(c);
  return QTest::toString("coloured {" + columns.join(',') + "} tip \"" + look.tip + "\"");
}

RowLook Look(MainWindowFixture& f, int row) {
  const QAbstractItemModel* model = f.List()->model();
  RowLook look{{}, model->index(row, 0).data(Qt::ToolTipRole).toString()};
  for (int c = 0; c < model->columnCount(); ++c) {
    if (model->index(row, c).data(Qt::ForegroundRole).isValid()) look.coloured << c;
    if (model->index(row, c).data(Qt::ToolTipRole).toString() != look.tip) look.tip = "differs by column";
  }
  return look;
}

const RowLook kClear{{}, {}};
RowLook Marked(const QString& tip) { return {{2, 3}, tip}; }

// Selects the row and types its new name into the manual rename.
void RenameByHand(MainWindowFixture& f, int row, const QString& name) {
  f.List()->clearSelection();
  f.Select({row});
  f.ui.dialogs.push_back([name](QDialog& d) {
    d.show();
    d.findChild<QLineEdit*>("TxtNew")->setText(name);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  });
  f.window.MenuEdit_RenameClick();
}

// Lists files/a.txt, b.txt and c.txt, beside files/x.txt that is not listed.
void AddThreeBesideOne(MainWindowFixture& f) {
  f.dir.Touch("files/x.txt", "not listed");
  QStringList files;
  for (const std::string name : {"a.txt", "b.txt", "c.txt"})
    files << QString::fromStdString(f.dir.Touch("files/" + name));
  f.Add(files);
}

// The contrast of two colours as the accessibility guidelines measure it.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class PlanMarksTest : public QObject {
  Q_OBJECT

 private slots:
  void marksFollowEveryChangeOfThePlannedNames() {
    MainWindowFixture f;
    AddThreeBesideOne(f);
    for (int row = 0; row < 3; ++row) QCOMPARE(Look(f, row), kClear);

    RenameByHand(f, 0, "b.txt");
    QCOMPARE(Look(f, 0), Marked(QStringLiteral("目标位置已被“b.txt”占用")));
    RenameByHand(f, 1, "y.txt");
    QCOMPARE(Look(f, 0), kClear);  // the run moves b.txt away before a.txt takes its name
    QCOMPARE(Look(f, 1), kClear);
    RenameByHand(f, 2, "x.txt");
    QCOMPARE(Look(f, 2), Marked(QStringLiteral("目标位置已有同名文件")));

    f.window.LvFilesColumnClick(0);  // descending by old name: c, b, a; now a.txt comes first
    QCOMPARE(Look(f, 0), Marked(QStringLiteral("目标位置已有同名文件")));
    QCOMPARE(Look(f, 1), kClear);
    QCOMPARE(Look(f, 2), Marked(QStringLiteral("目标位置已被“b.txt”占用")));

    RenameByHand(f, 0, "y.txt");
    QCOMPARE(Look(f, 0), Marked(QStringLiteral("与“b.txt”的新文件名相同")));

    f.window.MenuEdit_ResetClick();
    for (int row = 0; row < 3; ++row) QCOMPARE(Look(f, row), kClear);
  }

  // Before the run the status bar says how many planned names clash, with
  // the disk too, and why the current row, or the row under the pointer,
  // would fail; a marked cell's accessible description says it as well.
  void theStatusBarCountsTheClashesAndTellsTheCurrentRowsReason() {
    MainWindowFixture f;
    AddThreeBesideOne(f);
    const auto panel = [&f](const char* name) { return f.window.findChild<QLabel*>(name)->text(); };
    QCOMPARE(panel("ConflictPanel"), QString());
    RenameByHand(f, 0, "y.txt");
    RenameByHand(f, 1, "y.txt");
    RenameByHand(f, 2, "x.txt");
    QCOMPARE(panel("ConflictPanel"), QStringLiteral(" 2 个新文件名冲突"));
    f.List()->setCurrentIndex(f.List()->model()->index(2, 0));
    QCOMPARE(panel("ReasonPanel"), QStringLiteral("目标位置已有同名文件"));
    f.List()->setCurrentIndex(f.List()->model()->index(0, 0));  // the run serves b.txt first
    QCOMPARE(panel("ReasonPanel"), QStringLiteral("与“b.txt”的新文件名相同"));
    f.List()->setCurrentIndex(f.List()->model()->index(1, 0));
    QCOMPARE(panel("ReasonPanel"), QString());
    emit f.List()->entered(f.List()->model()->index(2, 4));  // the pointer over the third row
    QCOMPARE(panel("ReasonPanel"), QStringLiteral("目标位置已有同名文件"));
    const QAbstractItemModel* model = f.List()->model();
    QCOMPARE(model->index(2, 2).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("目标位置已有同名文件"));
    QVERIFY(model->index(2, 0).data(Qt::AccessibleDescriptionRole).isNull());
    QVERIFY(model->index(1, 2).data(Qt::AccessibleDescriptionRole).isNull());
    f.window.MenuEdit_ResetClick();
    QCOMPARE(panel("ConflictPanel"), QString());
  }

  void theRedReadsOnLightAndDarkPalettes() {
    const QPalette original = QApplication::palette();
    for (const QColor base : {QColor(Qt::white), QColor(255, 255, 220), QColor(35, 35, 35), QColor(0, 0, 0)}) {
      QPalette palette = original;
      palette.setColor(QPalette::Base, base);
      QApplication::setPalette(palette);
      MainWindowFixture f;
      f.Add({"/p/a", "/p/b"});
      RenameByHand(f, 0, "b");
      const QColor red = f.List()->model()->index(0, 2).data(Qt::ForegroundRole).value<QBrush>().color();
      QVERIFY2(Contrast(red, base) >= 4.5, qPrintable(red.name() + " on " + base.name()));
      QVERIFY(red.red() > 2 * std::max(red.green(), red.blue()));
    }
    QApplication::setPalette(original);
  }

  // The status keeps its own text; the tooltip tells the reason of the
  // failed rename.
  void aFailedRenameTellsWhy_data() {
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("injected");  // the rename's error, 0 for the real one
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tip");
    QTest::newRow("target exists") << "taken" << 0 << "失败"
                                   << "目标位置已有同名文件";
    QTest::newRow("permission denied") << "x" << EACCES << "失败"
                                       << "没有权限";
    QTest::newRow("not permitted") << "x" << EPERM << "失败"
                                   << "没有权限";
    QTest::newRow("name too long") << QString(300, 'n') << 0 << "失败"
                                   << "文件名太长";
    QTest::newRow("read-only file system") << "x" << EROFS << "失败"
                                           << "文件系统是只读的";
    QTest::newRow("other") << "x" << EIO << "失败" << QString::fromLocal8Bit(std::strerror(EIO));
    QTest::newRow("missing file") << "x" << ENOENT << "失败：原文件不存在"
                                  << "文件或文件夹不存在";
  }
  void aFailedRenameTellsWhy() {
    QFETCH(QString, newName);
    QFETCH(int, injected);
    QFETCH(QString, status);
    QFETCH(QString, tip);
    MainWindowFixture f;
    f.dir.Touch("files/taken", "someone else's");
    const std::string path = injected == ENOENT ? f.dir.Path("files/b") : f.dir.Touch("files/b");
    f.Add({QString::fromStdString(path)});
    RenameByHand(f, 0, newName);
    QCOMPARE(Look(f, 0).tip, newName == "taken" ? QStringLiteral("目标位置已有同名文件") : QString());
    std::optional<ScopedFault> fault;
    if (injected != 0 && injected != ENOENT) fault.emplace(fs::Call::Rename, "files/b", injected);
    f.window.RunBatchRename();
    QCOMPARE(f.window.List().Count(), 1u);
    QCOMPARE(f.List()->model()->index(0, 4).data().toString(), status);
    QCOMPARE(Look(f, 0).tip, tip);
    QCOMPARE(Look(f, 0).coloured, (newName == "taken" ? QList<int>{2, 3} : QList<int>{}));
  }

  void aRowThatFailedAndWouldFailAgainTellsBoth() {
    MainWindowFixture f;
    f.Add({QString::fromStdString(f.dir.Touch("files/a")), QString::fromStdString(f.dir.Touch("files/b"))});
    RenameByHand(f, 0, "t");
    RenameByHand(f, 1, "t");
    const ScopedFault deniedA(fs::Call::Rename, "files/a", EACCES);
    const ScopedFault deniedB(fs::Call::Rename, "files/b", EACCES);
    f.window.RunBatchRename();
    QCOMPARE(Look(f, 0), Marked(QStringLiteral("没有权限\n与“b”的新文件名相同")));
    QCOMPARE(Look(f, 1), RowLook({}, QStringLiteral("没有权限")));
  }

  // The other entry is named as the old-name column shows it, bytes that are
  // no UTF-8 included, so that the user can find it.
  void aConflictNamesTheOtherEntryAsTheListShowsIt() {
    MainWindowFixture f;
    const std::string garbled = "\xB0\xA1\xE4\xB8";  // no UTF-8: two stray bytes and a cut character
    f.window.AddHandedOverPaths({f.dir.Touch("files/b.txt"), f.dir.Touch("files/" + garbled + ".txt")}, "");
    RenameByHand(f, 0, "t.txt");
    RenameByHand(f, 1, "t.txt");
    const QAbstractItemModel* model = f.List()->model();
    const QString shown = model->index(1, 0).data().toString() + model->index(1, 1).data().toString();
    QVERIFY(shown.contains(QChar::ReplacementCharacter));
    QCOMPARE(Look(f, 0), Marked("与“" + shown + "”的新文件名相同"));
  }

  // A planned name that is no file name, however it came into the list, is
  // marked with its reason, and the run leaves the file where it is, without
  // a line in the log, with the same reason.
  void aPlannedNameThatIsNoFileNameIsMarkedAndRefused() {
    MainWindowFixture f;
    f.window.AddHandedOverPaths({f.dir.Touch("a/IMG_0001.JPG", "1"), f.dir.Touch("a/IMG_0002.JPG", "2")}, "");
    f.dir.MakeFolder("a/2024/05");
    f.window.List().EntryAt(0).NewName = "../0001";
    f.window.List().EntryAt(1).NewName = "2024/05/01";
    f.window.LvFilesColumnClick(0);  // a change of the list's order checks it again: IMG_0002 now on top
    const RowLook slash = Marked(QStringLiteral("文件名不能包含“/”"));
    QCOMPARE(Look(f, 0), slash);
    QCOMPARE(Look(f, 1), slash);

    f.window.RunBatchRename();
    QCOMPARE(f.ui.messages.back().text, QStringLiteral("操作结束，有 2 个文件重命名没有成功！"));
    for (int row = 0; row < 2; ++row) {
      QCOMPARE(f.List()->model()->index(row, 4).data().toString(), QStringLiteral("失败"));
      QCOMPARE(Look(f, row), slash);
    }
    QCOMPARE(f.dir.Read("a/IMG_0001.JPG"), std::string("1"));
    QCOMPARE(f.dir.Read("a/IMG_0002.JPG"), std::string("2"));
    QVERIFY(!f.dir.Exists("0001.JPG"));
    QVERIFY(!f.dir.Exists("a/2024/05/01.JPG"));
    const std::vector<std::string> logs = ListHistoryLogs(f.dir.Path());
    QCOMPARE(logs.size(), size_t(1));
    QVERIFY(ReadHistoryLog(f.dir.Path(), logs[0]).empty());
  }

  // The user's story: "IMG_" replaced by "../" in a folder of photos. The
  // dialog refuses the text; the run that follows leaves every file in its
  // folder, each with its line.
  void theParentFolderTypedIntoAReplacementMovesNothing() {
    MainWindowFixture f;
    f.window.AddHandedOverPaths({f.dir.Touch("a/IMG_0001.JPG", "1"), f.dir.Touch("a/IMG_0002.JPG", "2")}, "");
    f.ui.dialogs.push_back([](QDialog& d) {
      d.show();
      d.findChild<QLineEdit*>("TxtOld")->setText("IMG_");
      d.findChild<QLineEdit*>("TxtNew")->setText("../");
      d.findChild<QPushButton*>("BtnOK")->click();
      if (d.isVisible()) d.findChild<QPushButton*>("BtnCancel")->click();
      return d.result();
    });
    f.window.MenuEdit_ReplaceClick();
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].text, QStringLiteral("文件名不能包含“/”，请重新输入。"));
    QCOMPARE(f.List()->model()->index(0, 2).data().toString(), QStringLiteral("IMG_0001"));
    QCOMPARE(Look(f, 0), kClear);

    f.window.RunBatchRename();
    QCOMPARE(f.ui.messages.back().text, QStringLiteral("批量重命名成功！"));
    QCOMPARE(f.dir.Read("a/IMG_0001.JPG"), std::string("1"));
    QCOMPARE(f.dir.Read("a/IMG_0002.JPG"), std::string("2"));
    const std::vector<std::string> logs = ListHistoryLogs(f.dir.Path());
    QCOMPARE(logs.size(), size_t(1));
    for (const HistoryLine& line : ReadHistoryLog(f.dir.Path(), logs[0]))
      QVERIFY2(IsUndoable(line) && f.dir.Exists("a/" + line.NewNameExt), line.NewNameExt.c_str());
  }
};

QTEST_MAIN(PlanMarksTest)
#include "PlanMarksTest.moc"

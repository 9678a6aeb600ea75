#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/list/PlanConflicts.h"
#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

QStringList PlannedNames(MainWindowFixture& f) {
  QStringList names;
  for (std::size_t i = 0; i < f.window.List().Count(); ++i) {
    const RenameEntry& e = f.window.List().EntryAt(i);
    names << QString::fromStdString(e.NewName + e.NewExt);
  }
  return names;
}

QStringList OldNames(MainWindowFixture& f) {
  QStringList names;
  for (std::size_t i = 0; i < f.window.List().Count(); ++i)
    names << QString::fromStdString(f.window.List().EntryAt(i).OldName);
  return names;
}

// Fills the import dialog as it opens (pasted text, or a file opened with
// 打开文件... when text is empty), sets the way and the check box, presses OK
// and, when the dialog stayed open, cancels it; source gets what the dialog
// said about the text's source.
std::function<int(QDialog&)> Import(const QString& text, const char* way, bool keepExt = true,
                                    QString* source = nullptr) {
  return [=](QDialog& d) {
    if (text.isEmpty())
      d.findChild<QPushButton*>("BtnOpen")->click();
    else
      d.findChild<QPlainTextEdit*>("TxtNames")->setPlainText(text);
    if (source) *source = d.findChild<QLabel*>("StaticSource")->text();
    d.findChild<QRadioButton*>(way)->click();
    d.findChild<QCheckBox*>("ChbKeepExt")->setChecked(keepExt);
    d.findChild<QPushButton*>("BtnOK")->click();
    if (d.result() != QDialog::Accepted) d.reject();
    return d.result();
  };
}

}  // namespace

class NameListCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void theItemsAreInTheirMenusAndNeedEntries() {
    MainWindowFixture f;
    const std::pair<const char*, QString> items[] = {{"MenuEdit_ImportNames", "从列表导入新名称(&L)..."},
                                                     {"MenuEdit_PadNumbers", "数字补零(&0)..."},
                                                     {"MenuEdit_ResolveClashes", "解决重名(&U)..."},
                                                     {"MenuFile_Export", "导出列表(&X)..."}};
    f.Open("MenuEdit");
    f.Open("MenuFile");
    for (const auto& [name, caption] : items) {
      QCOMPARE(f.Item(name)->text(), caption);
      QVERIFY(!f.Item(name)->isEnabled());
    }
    f.AddNumbered(1);
    f.Open("MenuEdit");
    f.Open("MenuFile");
    for (const auto& [name, caption] : items) QVERIFY(f.Item(name)->isEnabled());
  }

  // Names pasted in list order become the planned names, and the run gives
  // the files those names.
  void pastedNamesRenameTheFilesInOrder() {
    MainWindowFixture f;
    TestDir files;
    f.Add({QString::fromStdString(files.Touch("a.mp4", "a")), QString::fromStdString(files.Touch("b.mp4", "b"))});
    f.ui.dialogs.push_back(Import(QStringLiteral("第一集\n第二集\n\n"), "RBtnInOrder"));
    f.window.MenuEdit_ImportNamesClick();
    QCOMPARE(PlannedNames(f), (QStringList{"第一集.mp4", "第二集.mp4"}));
    f.window.RunBatchRename();
    QCOMPARE(files.Read("第一集.mp4"), std::string("a"));
    QCOMPARE(files.Read("第二集.mp4"), std::string("b"));
  }

  // A refused list keeps the dialog open with the lines at fault, and the list
  // stays as it was when the dialog is cancelled.
  void aRefusedListShowsItsLinesAndChangesNothing() {
    MainWindowFixture f;
    f.AddNumbered(3);
    f.ui.dialogs.push_back(Import(QStringLiteral("x\na/b"), "RBtnInOrder"));
    f.window.MenuEdit_ImportNamesClick();
    f.ui.dialogs.push_back(Import(QStringLiteral("a/b\n\nz"), "RBtnInOrder"));
    f.window.MenuEdit_ImportNamesClick();
    QCOMPARE(f.ui.messages.size(), size_t(2));
    QCOMPARE(f.ui.messages[0].text, QStringLiteral("无法导入新名称，列表没有改变：\n列表有 2 行，文件有 3 个。"));
    QCOMPARE(f.ui.messages[1].text,
             QStringLiteral("无法导入新名称，列表没有改变：\n第 1 行：新文件名含有“/”\n第 2 行：新文件名为空"));
    QCOMPARE(PlannedNames(f), (QStringList{"file0.txt", "file1.txt", "file2.txt"}));
  }

  // The list written out, edited (as in a spreadsheet, saved in GBK by an
  // older tool) and read back by old name changes exactly the edited row.
  void anExportedListEditedAndOpenedRenamesTheEditedRow() {
    MainWindowFixture f;
    TestDir files;
    f.Add({QString::fromStdString(files.Touch("IMG_1.jpg")), QString::fromStdString(files.Touch("IMG_2.jpg")),
           QString::fromStdString(files.Touch("say, \"hi\".jpg"))});
    const QString exported = QString::fromStdString(files.Path("list.csv"));
    f.ui.filePicks.push_back(exported);
    f.window.MenuFile_ExportClick();
    QVERIFY(f.ui.messages.empty());
    std::string text = files.Read("list.csv");
    QVERIFY(text.starts_with("\xEF\xBB\xBF"));
    const std::size_t row = text.find(",IMG_2.jpg,IMG_2.jpg");
    QVERIFY(row != std::string::npos);
    text.replace(row, 20, ",IMG_2.jpg,\xBA\xA3\xB1\xDF.jpg");  // 海边.jpg in GBK
    const std::string header = "\xEF\xBB\xBF位置,原文件名,新文件名";
    QVERIFY(text.starts_with(header));
    text.replace(0, header.size(),
                 "\xCE\xBB\xD6\xC3,\xD4\xAD\xCE\xC4\xBC\xFE\xC3\xFB,\xD0\xC2\xCE\xC4\xBC\xFE\xC3\xFB");
    files.Touch("edited.csv", text);
    f.ui.filePicks.push_back(QString::fromStdString(files.Path("edited.csv")));
    QString source;
    f.ui.dialogs.push_back(Import({}, "RBtnByName", true, &source));
    f.window.MenuEdit_ImportNamesClick();
    QCOMPARE(source, QStringLiteral("已读取“edited.csv”，编码：GBK"));
    QCOMPARE(PlannedNames(f), (QStringList{"IMG_1.jpg", "海边.jpg", "say, \"hi\".jpg"}));
    QCOMPARE(f.ui.filePickFilters.back(), (QStringList{"名称列表 (*.txt *.csv *.tsv)", "所有文件 (*)"}));
  }

  void aFailedExportSaysWhy() {
    MainWindowFixture f;
    f.AddNumbered(1);
    f.ui.filePicks.push_back(QStringLiteral("/nonexistent-folder/list.csv"));
    f.window.MenuFile_ExportClick();
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QVERIFY(f.ui.messages[0].text.startsWith(QStringLiteral("无法导出列表到“/nonexistent-folder/list.csv”：")));
  }

  // Padded numbers and resolved clashes go through the run like any rule's:
  // afterwards nothing is marked and every file gets its name.
  void paddedAndResolvedNamesRenameEveryFile() {
    MainWindowFixture f;
    TestDir files;
    files.Touch("第5集.mp4", "outside");
    f.Add({QString::fromStdString(files.Touch("a第5集.mp4", "a")),
           QString::fromStdString(files.Touch("第05集.mp4", "b"))});
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QLineEdit*>("TxtDigits")->setText("1");
      d.findChild<QPushButton*>("BtnOK")->click();
      return d.result();
    });
    f.window.MenuEdit_PadNumbersClick();
    QCOMPARE(PlannedNames(f), (QStringList{"a第5集.mp4", "第05集.mp4"}));  // 1 digit pads nothing
    f.window.List().EntryAt(0).NewName = "第5集";
    f.window.List().EntryAt(1).NewName = "第5集";
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QRadioButton*>("RBtnFullWidth")->click();
      d.findChild<QPushButton*>("BtnOK")->click();
      return d.result();
    });
    f.window.MenuEdit_ResolveClashesClick();
    QCOMPARE(PlannedNames(f), (QStringList{"第5集（2）.mp4", "第5集（1）.mp4"}));
    PlanConflicts conflicts;
    conflicts.Recheck(f.window.List());
    for (std::size_t pos = 0; pos < f.window.List().Count(); ++pos)
      QCOMPARE(conflicts.At(f.window.List(), pos).kind, ConflictKind::None);
    f.window.RunBatchRename();
    QCOMPARE(f.window.List().Count(), std::size_t(0));
    QCOMPARE(files.Read("第5集（2）.mp4"), std::string("a"));
    QCOMPARE(files.Read("第5集.mp4"), std::string("outside"));
    // With nothing left to resolve, it says so.
    f.AddNumbered(1);
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QPushButton*>("BtnOK")->click();
      return d.result();
    });
    f.window.MenuEdit_ResolveClashesClick();
    QCOMPARE(f.ui.messages.back().text, QStringLiteral("没有重名的文件。"));
  }

  // The check item sorts the name columns by their numbers; both menus show
  // the one choice, which stays while the program runs.
  void theNaturalOrderSortsTheNameColumns() {
    MainWindowFixture f;
    f.Add({"/n/第十集.mp4", "/n/第二集.mp4", "/n/第一百集.mp4", "/n/ep10.mp4", "/n/ep9.mp4"});
    QAction* inMenu = f.Item("MenuExec_NaturalSort");
    QAction* inPopup = f.Item("PMenu_NaturalSort");
    QCOMPARE(inMenu->text(), QStringLiteral("自然顺序排序"));
    QVERIFY(inMenu->isCheckable() && !inMenu->isChecked() && !inPopup->isChecked());
    f.window.LvFilesColumnClick(0);  // descending, as text
    f.window.LvFilesColumnClick(0);  // ascending, as text
    QCOMPARE(OldNames(f), (QStringList{"ep10", "ep9", "第二集", "第十集", "第一百集"}));
    inPopup->trigger();
    QVERIFY(inMenu->isChecked());
    f.window.LvFilesColumnClick(0);  // descending
    f.window.LvFilesColumnClick(0);  // ascending
    QCOMPARE(OldNames(f), (QStringList{"ep9", "ep10", "第二集", "第十集", "第一百集"}));
    inMenu->trigger();
    QVERIFY(!inPopup->isChecked());
  }
};

QTEST_MAIN(NameListCommandsTest)
#include "NameListCommandsTest.moc"

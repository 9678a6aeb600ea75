/*
 * Drives the main window's replace, letter-case, manual rename and reset commands through a
 * fixture whose queued dialog scripts act for the user. Each script is pushed onto f.ui.dialogs
 * before the command runs and is used up when the command shows its dialog. A command run with
 * nothing queued is counted in f.ui.unscripted, and its dialog is closed without OK. The checks
 * then read the planned names as name|extension pairs, the visible rows, the status panel and the
 * recorded messages. Setting the status panel to a marker first shows whether a command rewrote
 * it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// Builds a script for the replace dialog: fills the search and replacement boxes, sets the
// ignore-case box, presses OK and returns the dialog's result. The strings are captured by value
// because the script runs later, after this call has returned.
std::function<int(QDialog&)> Replace(const QString& search, const QString& replacement, bool checked) {
  return [=](QDialog& d) {
    d.findChild<QLineEdit*>("TxtOld")->setText(search);
    d.findChild<QLineEdit*>("TxtNew")->setText(replacement);
    d.findChild<QCheckBox*>("ChbIgnoreCase")->setChecked(checked);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

// Script for the letter-case dialog: clicks the radio button with the given object name, then OK.
// Only the pointer is captured, so it must stay valid until the script runs; the string literals
// passed here do.
std::function<int(QDialog&)> ChooseCase(const char* button) {
  return [=](QDialog& d) {
    d.findChild<QRadioButton*>(button)->click();
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

}  // namespace

class ReplaceCaseRenameTest : public QObject {
  Q_OBJECT

 private slots:
  // With ignore-case on, "img" matches IMG, img and Img in the names but never the extensions:
  // ".img" stays, and the name without an extension gets an empty one.
  void replaceRewritesThePlannedNamesInOneViewChange() {
    MainWindowFixture f;
    f.Add({"/p/IMG_1.img", "/p/img_2.JPG", "/p/Img 3"});
    f.window.findChild<QLabel*>("StatusPanel")->setText("untouched");
    QSignalSpy changes(f.List()->model(), &QAbstractItemModel::dataChanged);

    f.ui.dialogs.push_back(Replace("img", "pic", true));
    f.window.MenuEdit_ReplaceClick();
    QCOMPARE(f.PlannedNames("|"), (QStringList{"pic_1|.img", "pic_2|.JPG", "pic 3|"}));
    QCOMPARE(f.Rows({2}), (QStringList{"pic_1", "pic_2", "pic 3"}));
    // All three renamed rows must reach the view as a single dataChanged signal, not one per row.
    QCOMPARE(changes.count(), 1);

    // The second replace turns pic back into Img. The third, case-sensitive, finds no lowercase
    // img in any name, so Img_1, Img_2 and Img 3 remain.
    f.ui.dialogs.push_back(Replace("pic", "Img", false));
    f.window.MenuEdit_ReplaceClick();
    f.ui.dialogs.push_back(Replace("img", "x", false));  // unchecked: exact case only
    f.window.MenuEdit_ReplaceClick();
    QCOMPARE(f.PlannedNames("|"), (QStringList{"Img_1|.img", "Img_2|.JPG", "Img 3|"}));

    f.window.MenuEdit_ReplaceClick();  // cancelled
    // The queue is empty now, so the dialog counts as unscripted and is closed, leaving names,
    // status and messages as they were.
    QCOMPARE(f.ui.unscripted, 1);
    QCOMPARE(f.PlannedNames("|"), (QStringList{"Img_1|.img", "Img_2|.JPG", "Img 3|"}));
    QCOMPARE(f.Status(), QString("untouched"));
    QVERIFY(f.ui.messages.empty());
  }

  // Only the drained queue shows that the dialog opened; the list stays empty and nothing is
  // reported.
  void replaceOnAnEmptyListOpensTheDialogAndChangesNothing() {
    MainWindowFixture f;
    f.ui.dialogs.push_back(Replace("a", "b", true));
    f.window.MenuEdit_ReplaceClick();
    QVERIFY(f.ui.dialogs.empty());
    QCOMPARE(f.window.List().Count(), 0u);
    QVERIFY(f.ui.messages.empty());
  }

  // Lower and upper case change the planned name only, never the extension (.JPG stays). The CJK
  // characters pass through unchanged while the Latin a beside them changes.
  void letterCaseChangesThePlannedNamesOnly() {
    MainWindowFixture f;
    f.Add({"/p/Photo 01.JPG", "/p/照片a.txt"});
    f.window.findChild<QLabel*>("StatusPanel")->setText("untouched");
    f.ui.dialogs.push_back(ChooseCase("RBtnLower"));
    f.window.MenuEdit_CapitalClick();
    QCOMPARE(f.PlannedNames("|"), (QStringList{"photo 01|.JPG", "照片a|.txt"}));
    f.ui.dialogs.push_back(ChooseCase("RBtnUpper"));
    f.window.MenuEdit_CapitalClick();
    // Column 2 is the new-name column, so this reads the planned names as the list shows them.
    QCOMPARE(f.Rows({2}), (QStringList{"PHOTO 01", "照片A"}));
    f.window.MenuEdit_CapitalClick();  // cancelled
    QCOMPARE(f.PlannedNames("|"), (QStringList{"PHOTO 01|.JPG", "照片A|.txt"}));
    QCOMPARE(f.Status(), QString("untouched"));
  }

  // A do-nothing script is queued only to detect a dialog: if the warning path is taken, it is
  // still queued afterwards.
  void renameWithoutSelectionWarnsAndFocusesTheList() {
    MainWindowFixture f;
    f.AddNumbered(2);
    // The window is shown and the list's focus cleared so that the final focus check proves the
    // command moved focus to the list.
    f.window.show();
    f.List()->clearFocus();
    f.ui.dialogs.push_back([](QDialog& d) { return d.result(); });
    f.window.MenuEdit_RenameClick();
    QCOMPARE(f.ui.dialogs.size(), size_t(1));  // no dialog opened
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(f.ui.messages[0].text, QStringLiteral("没有文件被选中，请先选择文件。"));
    QCOMPARE(f.window.focusWidget(), static_cast<QWidget*>(f.List()));
    QCOMPARE(f.PlannedNames("|"), (QStringList{"file0|.txt", "file1|.txt"}));
  }

  // Rows 2 and 1 are selected in that order, yet the dialog shows b.jpg. "First" is therefore list
  // order, not selection order.
  void renameEditsTheFirstSelectedEntryOnly() {
    MainWindowFixture f;
    f.Add({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
    // The earlier replace plans "planned" for b, so the two boxes can be told apart: TxtOld shows
    // the old full name and TxtNew the planned full name.
    f.ui.dialogs.push_back(Replace("b", "planned", true));
    f.window.MenuEdit_ReplaceClick();
    f.Select({2, 1});
    f.window.findChild<QLabel*>("StatusPanel")->setText("untouched");
    QString shownOld, shownNew;
    f.ui.dialogs.push_back([&](QDialog& d) {
      d.show();
      shownOld = d.findChild<QLineEdit*>("TxtOld")->text();
      shownNew = d.findChild<QLineEdit*>("TxtNew")->text();
      // Surrounding spaces are dropped and only the last dot splits name from extension: "
      // 旅行.tar.gz " becomes 旅行.tar plus .gz.
      d.findChild<QLineEdit*>("TxtNew")->setText(" 旅行.tar.gz ");
      d.findChild<QPushButton*>("BtnOK")->click();
      return d.result();
    });
    f.window.MenuEdit_RenameClick();
    QCOMPARE(shownOld, QString("b.jpg"));
    QCOMPARE(shownNew, QString("planned.jpg"));
    QCOMPARE(f.PlannedNames("|"), (QStringList{"a|.jpg", "旅行.tar|.gz", "c|.jpg"}));
    QCOMPARE(f.Rows({2})[1], QStringLiteral("旅行.tar"));

    // Cancel discards the typed other.png and leaves the planned names and the status panel as
    // they were.
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QLineEdit*>("TxtNew")->setText("other.png");
      d.findChild<QPushButton*>("BtnCancel")->click();
      return d.result();
    });
    f.window.MenuEdit_RenameClick();
    QCOMPARE(f.PlannedNames("|"), (QStringList{"a|.jpg", "旅行.tar|.gz", "c|.jpg"}));
    QCOMPARE(f.Status(), QString("untouched"));
  }

  // Reset copies every old name and extension back into the planned ones, including an extension
  // set by hand, but keeps each entry's Status text. Running it before anything is planned must
  // not ask, warn or open a dialog.
  void resetRestoresEveryPlannedNameAndKeepsStatus() {
    MainWindowFixture f;
    f.Add({"/p/a.jpg", "/p/b"});
    f.window.MenuEdit_ResetClick();  // nothing planned yet
    f.ui.dialogs.push_back(Replace("a", "x", true));
    f.window.MenuEdit_ReplaceClick();
    f.window.List().EntryAt(1).NewExt = ".new";
    f.window.List().EntryAt(1).Status = "失败";
    f.window.findChild<QLabel*>("StatusPanel")->setText("untouched");
    f.window.MenuEdit_ResetClick();
    QCOMPARE(f.PlannedNames("|"), (QStringList{"a|.jpg", "b|"}));
    QCOMPARE(f.Rows({2}), (QStringList{"a", "b"}));
    QCOMPARE(QString::fromStdString(f.window.List().EntryAt(1).Status), QStringLiteral("失败"));
    QVERIFY(f.ui.messages.empty());
    QCOMPARE(f.ui.unscripted, 0);
    QCOMPARE(f.Status(), QString("untouched"));
  }

  // Each of the nine dialog commands is triggered from its menu item, pop-up item and toolbar
  // action. With nothing queued, each trigger must add exactly one unscripted dialog. The row is
  // selected so that the rename entries open their dialog instead of warning.
  void commandsAreWiredToMenuPopupAndToolbar() {
    MainWindowFixture f;
    f.Add({"/p/a.jpg"});
    f.Select({0});
    const char* dialogItems[] = {"MenuEdit_Replace", "PMenu_Replace", "ToolButton5_Action",
                                 "MenuEdit_Capital", "PMenu_Capital", "ToolButton7_Action",
                                 "MenuEdit_Rename",  "PMenu_Rename",  "ToolButton6_Action"};
    for (const char* item : dialogItems) {
      const int before = f.ui.unscripted;
      f.Item(item)->trigger();  // the dialog opens and is cancelled
      QVERIFY2(f.ui.unscripted == before + 1, item);
    }
    // The reset entries open no dialog, so each one is checked by planting a name and seeing it
    // restored to the old name a.
    for (const char* item : {"MenuEdit_Reset", "PMenu_Reset", "ToolButton11_Action"}) {
      f.window.List().EntryAt(0).NewName = "planned";
      f.Item(item)->trigger();
      QVERIFY2(f.window.List().EntryAt(0).NewName == "a", item);
    }
  }
};

QTEST_MAIN(ReplaceCaseRenameTest)
#include "ReplaceCaseRenameTest.moc"

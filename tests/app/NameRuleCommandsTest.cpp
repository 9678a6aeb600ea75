/*
 * Drives the numbering, prefix/suffix and new-extension commands of the main window through queued
 * dialog scripts, then checks the planned names, how the list view was told of the change, the
 * status text and any messages. TypeAndOk builds a script that fills named text boxes and clicks
 * BtnOK, and ViewChanges spies on the list model's dataChanged and modelReset signals. Each test
 * builds a fresh MainWindowFixture, adds rows, queues one script per dialog, then calls a command
 * slot or triggers an action. A rule that is accepted must show up as a single dataChanged and
 * never as a reset.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// A dialog script that types into the named text boxes and presses OK.
std::function<int(QDialog&)> TypeAndOk(std::vector<std::pair<const char*, QString>> typed) {
  // The pairs are captured by value so the script outlives the vector passed in; the return value
  // is whatever result the dialog's own OK handling left behind.
  return [typed](QDialog& d) {
    // Every named box must exist in the dialog, because findChild returns nullptr for an unknown
    // name.
    for (const auto& [box, text] : typed) d.findChild<QLineEdit*>(box)->setText(text);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

// Counts how the view learns of changes: each rule must be one change.
struct ViewChanges {
  // The spies start counting only when this object is built, so the tests build it after adding
  // rows to keep the adds out of the counts.
  explicit ViewChanges(MainWindowFixture& f)
      : fields(f.List()->model(), &QAbstractItemModel::dataChanged),
        resets(f.List()->model(), &QAbstractItemModel::modelReset) {}
  QSignalSpy fields;
  QSignalSpy resets;
};

}  // namespace

class NameRuleCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Start " 9 " with increment "-1" gives 9, 8, 7 after the spaces are trimmed, and each number is
  // appended to "trip_".
  void numberingRenumbersThePlannedNamesOnOk() {
    MainWindowFixture f;
    f.AddNumbered(3);
    // A sentinel text proves that numbering leaves the status panel alone, unlike the prefix and
    // extension commands below.
    f.window.findChild<QLabel*>("StatusPanel")->setText("untouched");
    ViewChanges changes(f);
    f.ui.dialogs.push_back(TypeAndOk({{"TxtFileName1", "trip_"}, {"TxtNumStart", " 9 "}, {"TxtNumInc", "-1"}}));
    f.window.MenuEdit_NumClick();
    QCOMPARE(f.Fields(Column::NewName), (QStringList{"trip_9", "trip_8", "trip_7"}));
    QCOMPARE(f.Fields(Column::NewExt), (QStringList{".txt", ".txt", ".txt"}));
    // Column 2 of the view model must show the new name too, not just the fixture's field list.
    QCOMPARE(f.List()->model()->data(f.List()->model()->index(0, 2)).toString(), QString("trip_9"));
    // All three rows change in one dataChanged signal, not three.
    QCOMPARE(changes.fields.count(), 1);
    QCOMPARE(changes.resets.count(), 0);
    QCOMPARE(f.Status(), QString("untouched"));
    QVERIFY(f.ui.messages.empty());
  }

  // Two scripts are queued, one for each click. Each run trims " new_" and "_v2\t" to "new_" and
  // "_v2" and adds them again, so file0 becomes new_new_file0_v2_v2.
  void prefixAndSuffixAccumulateOnOk() {
    MainWindowFixture f;
    f.AddNumbered(2);
    ViewChanges changes(f);
    for (int run = 0; run < 2; ++run)
      f.ui.dialogs.push_back(TypeAndOk({{"TxtPrefix", " new_ "}, {"TxtSuffix", "_v2\t"}}));
    f.window.MenuEdit_PrefixClick();
    f.window.MenuEdit_PrefixClick();
    QCOMPARE(f.Fields(Column::NewName), (QStringList{"new_new_file0_v2_v2", "new_new_file1_v2_v2"}));
    QCOMPARE(f.Fields(Column::NewExt), (QStringList{".txt", ".txt"}));
    QCOMPARE(changes.fields.count(), 2);
    QCOMPARE(f.Status(), QStringLiteral(" 2 个文件"));
  }

  void newExtensionIsTakenAsTypedOnOk() {
    MainWindowFixture f;
    f.AddNumbered(2);
    ViewChanges changes(f);
    f.ui.dialogs.push_back(TypeAndOk({{"TxtExt", " jpg "}}));
    f.window.MenuEdit_ExtClick();
    // Unlike the prefix, the extension is stored exactly as typed, surrounding spaces included and
    // with no dot added.
    QCOMPARE(f.Fields(Column::NewExt), (QStringList{" jpg ", " jpg "}));
    QCOMPARE(f.Fields(Column::NewName), (QStringList{"file0", "file1"}));
    QCOMPARE(changes.fields.count(), 1);
    QCOMPARE(f.Status(), QStringLiteral(" 2 个文件"));
  }

  void cancelLeavesTheListAsItWasEvenAfterARefusedOk() {
    MainWindowFixture f;
    f.AddNumbered(2);
    ViewChanges changes(f);
    // The start value "x" is refused with one message and the dialog stays open, so the later
    // Cancel is what closes it.
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QLineEdit*>("TxtNumStart")->setText("x");
      d.findChild<QPushButton*>("BtnOK")->click();
      d.findChild<QPushButton*>("BtnCancel")->click();
      return d.result();
    });
    f.window.MenuEdit_NumClick();
    QCOMPARE(f.ui.messages.size(), size_t(1));
    // Pointers to member functions let one reject script, filling every text box, be run against
    // both the prefix and the extension dialog.
    for (const auto command : {&TFrmMain::MenuEdit_PrefixClick, &TFrmMain::MenuEdit_ExtClick}) {
      f.ui.dialogs.push_back([](QDialog& d) {
        for (QLineEdit* box : d.findChildren<QLineEdit*>()) box->setText("typed");
        d.reject();  // as Esc or the close box
        return d.result();
      });
      (f.window.*command)();
    }
    QCOMPARE(f.Fields(Column::NewName), (QStringList{"file0", "file1"}));
    QCOMPARE(f.Fields(Column::NewExt), (QStringList{".txt", ".txt"}));
    QCOMPARE(changes.fields.count(), 0);
    // The empty queue shows that each command used exactly one script.
    QVERIFY(f.ui.dialogs.empty());
  }

  void everyItemAndButtonOpensItsDialogEvenWithAnEmptyList() {
    MainWindowFixture f;
    // Maps action object names to the class name of the dialog each one must open, covering the
    // menu, popup and toolbar entries for every rule.
    const std::pair<const char*, const char*> wiring[] = {
        {"MenuEdit_Num", "quenlo::TFrmNum"},         {"PMenu_Num", "quenlo::TFrmNum"},
        {"ToolButton2_Action", "quenlo::TFrmNum"},   {"MenuEdit_Prefix", "quenlo::TFrmFix"},
        {"PMenu_Prefix", "quenlo::TFrmFix"},         {"ToolButton4_Action", "quenlo::TFrmFix"},
        {"MenuEdit_Ext", "quenlo::TFrmNewExt"},      {"PMenu_Ext", "quenlo::TFrmNewExt"},
        {"ToolButton3_Action", "quenlo::TFrmNewExt"}};
    for (const auto& [action, dialog] : wiring) {
      QString opened;
      f.ui.dialogs.push_back([&opened](QDialog& d) {
        opened = d.metaObject()->className();
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
      });
      f.Item(action)->trigger();
      QCOMPARE(opened, QString(dialog));
    }
    // OK pressed with the default fields on an empty list adds nothing and shows no message, and
    // the status keeps its ready text.
    QCOMPARE(f.window.List().Count(), 0u);
    QVERIFY(f.ui.messages.empty());
    QCOMPARE(f.Status(), QStringLiteral(" 就绪..."));
  }
};

QTEST_MAIN(NameRuleCommandsTest)
#include "NameRuleCommandsTest.moc"

/*
 * Tests the command that repairs garbled planned names. Files are listed by their raw bytes, so
 * names that are not valid UTF-8 reach the list. A queued dialog script sets the encoding item and
 * the two check boxes, then presses OK. The tests check how undecodable old names are shown, that
 * a repair changes only the planned name and extension columns in a single model update, and that
 * both the menu item and the toolbar button open the same dialog.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// 报告 and 照片 as Chinese Windows writes them.
const std::string kGbkReport = "\xB1\xA8\xB8\xE6";
const std::string kGbkPhotos = "\xD5\xD5\xC6\xAC";

// Lists files by their bytes, as folders handed over at start do: the file
// dialog cannot carry names that are not UTF-8.
void AddByBytes(MainWindowFixture& f, const std::vector<std::string>& paths) { f.window.List().AddFiles(paths); }

// Builds a script for the fixture's dialog queue: it picks the CmbEncoding item by index, sets
// ChbInvalidBytes and ChbMisdecoded, presses OK and returns the result that click left on the
// dialog.
std::function<int(QDialog&)> Repair(int encodingItem, bool invalidBytes, bool misdecoded) {
  return [=](QDialog& d) {
    d.findChild<QComboBox*>("CmbEncoding")->setCurrentIndex(encodingItem);
    d.findChild<QCheckBox*>("ChbInvalidBytes")->setChecked(invalidBytes);
    d.findChild<QCheckBox*>("ChbMisdecoded")->setChecked(misdecoded);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

}  // namespace

class GarbledRepairCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // The old-name column (0) shows replacement marks for the bytes it cannot decode, while the
  // extension column (1) still reads ".txt" because those bytes are plain ASCII.
  void theOldNameColumnShowsUndecodableBytes() {
    MainWindowFixture f;
    AddByBytes(f, {"/p/" + kGbkReport + ".txt"});
    const QString shown = f.Rows({0}).value(0);
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.contains(QChar::ReplacementCharacter));
    QCOMPARE(f.Rows({1}).value(0), QString(".txt"));
  }

  void okRepairsThePlannedNamesAndTheListShowsThemAtOnce() {
    MainWindowFixture f;
    // The four names are one raw-byte name, one already-readable but misdecoded name, one with a
    // raw-byte extension, and a correct UTF-8 name that must come through unchanged.
    AddByBytes(f, {"/p/" + kGbkReport + ".txt", "/p/ÖÐÎÄ.txt", "/p/readme." + kGbkPhotos, "/p/Café.txt"});
    // A marker text in the status panel lets the test confirm that the repair never rewrites the
    // status bar.
    f.window.findChild<QLabel*>("StatusPanel")->setText("untouched");
    const QStringList before = f.Rows({2});

    // No script is queued, so the dialog is cancelled and the fixture counts it as unscripted.
    f.window.MenuEdit_RepairClick();  // cancelled
    QCOMPARE(f.ui.unscripted, 1);
    // With both check boxes cleared, OK must leave every planned name as it was.
    f.ui.dialogs.push_back(Repair(0, false, false));  // nothing chosen: nothing changes
    f.window.MenuEdit_RepairClick();
    QCOMPARE(f.Rows({2}), before);

    QSignalSpy changes(f.List()->model(), &QAbstractItemModel::dataChanged);
    f.ui.dialogs.push_back(Repair(0, true, true));
    f.window.MenuEdit_RepairClick();
    // A single dataChanged signal means the whole list is refreshed in one update, not once per
    // row.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(f.Rows({2}), (QStringList{"报告", "中文", "readme", "Café"}));
    QCOMPARE(f.Rows({3}), (QStringList{".txt", ".txt", QStringLiteral(".照片"), ".txt"}));
    // The old names stay as the disk has them.
    QCOMPARE(f.window.List().EntryAt(0).OldName, kGbkReport);
    QCOMPARE(f.Status(), QString("untouched"));
    QVERIFY(f.ui.messages.empty());
  }

  void menuItemAndToolbarButtonReachTheCommand() {
    MainWindowFixture f;
    QVERIFY(!f.Open("MenuEdit")->actions().isEmpty());
    QVERIFY(!f.Item("MenuEdit_Repair")->isEnabled());
    AddByBytes(f, {"/p/" + kGbkPhotos + ".jpg"});
    f.Open("MenuEdit");
    QVERIFY(f.Item("MenuEdit_Repair")->isEnabled());
    // The toolbar button's tooltip matches the dialog title that the script checks below.
    QCOMPARE(f.Item("ToolButton18_Action")->toolTip(), QStringLiteral("修复乱码文件名"));
    // Each opens the repair's dialog, with its defaults.
    const auto acceptDefaults = [](QDialog& d) {
      // Any other dialog is rejected, so a wrong command would leave the name unrepaired and the
      // row comparison would fail.
      if (d.windowTitle() != QStringLiteral("修复乱码文件名")) return int(QDialog::Rejected);
      d.findChild<QPushButton*>("BtnOK")->click();
      return d.result();
    };
    f.ui.dialogs.push_back(acceptDefaults);
    f.Item("MenuEdit_Repair")->trigger();
    QCOMPARE(f.Rows({2}), QStringList{"照片"});
    // Puts the raw bytes back into the planned name, so the toolbar trigger has something to
    // repair; getting the same result again shows that the button ran the command.
    f.window.List().EntryAt(0).NewName = kGbkPhotos;
    f.ui.dialogs.push_back(acceptDefaults);
    f.Item("ToolButton18_Action")->trigger();
    QCOMPARE(f.Rows({2}), QStringList{"照片"});
    QCOMPARE(f.ui.unscripted, 0);
  }
};

QTEST_MAIN(GarbledRepairCommandTest)
#include "GarbledRepairCommandTest.moc"

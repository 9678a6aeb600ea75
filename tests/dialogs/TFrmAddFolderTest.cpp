/*
 * Tests TFrmAddFolder, which asks for a folder and three add options and leaves the result in the
 * public fields Folder and Options when OK is pressed. ScriptedInteraction stands in for message
 * boxes and the folder picker. It records each warning and each folder the picker is started in,
 * and it answers picks from its folderPicks queue in the order they were pushed. The tests cover
 * captions and defaults, the handover of the trimmed path and the check boxes, the typed texts
 * that OK refuses, and where Browse starts the picker.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/UFrmAddFolder.h"
#include "support/DialogChecks.h"
#include "support/PinnedConfigHome.h"
#include "support/ScriptedInteraction.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// Lookups by object name. Like findChild, they give null when no such child exists.
QLineEdit* Folder(QDialog& d) { return d.findChild<QLineEdit*>("TxtFolder"); }
QCheckBox* Box(QDialog& d, const char* name) { return d.findChild<QCheckBox*>(name); }

}  // namespace

class TFrmAddFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithItsCaptionsPlacesAndDefaults() {
    TestDir freshHome;
    const PinnedConfigHome config(freshHome.Path());
    ScriptedInteraction ui;
    TFrmAddFolder d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("添加文件夹"));
    CheckPlaces(d);
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("文件夹"));
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox2")->title(), QStringLiteral("添加内容"));
    QCOMPARE(d.findChild<QPushButton*>("BtnBrowse")->text(), QStringLiteral("浏览..."));
    QCOMPARE(Folder(d)->text(), QString());
    const struct {
      const char* name;
      QString caption;
    } boxes[] = {{"ChbSubfolders", QStringLiteral("包含子文件夹中的文件")},
                 {"ChbFolders", QStringLiteral("把文件夹本身也加入列表")},
                 {"ChbHidden", QStringLiteral("包含隐藏的文件和文件夹")}};
    for (const auto& box : boxes) {
      QCOMPARE(Box(d, box.name)->text(), box.caption);
      QVERIFY2(!Box(d, box.name)->isChecked(), box.name);
    }
    // Tabbing from the folder box must visit the controls in exactly this order.
    QCOMPARE(TabOrder(d, "TxtFolder"),
             (QStringList{"TxtFolder", "BtnBrowse", "ChbSubfolders", "ChbFolders", "ChbHidden", "BtnOK", "BtnCancel"}));
  }

  void okHandsOverTheFolderAndTheChoices() {
    TestDir dir;
    // The folder name holds a space and non-ASCII letters, so OK must keep it whole and drop only
    // the blanks at its ends.
    const std::string folder = dir.MakeFolder("音乐 库");
    // Each row gives the Subfolders, Folders and Hidden boxes in that order. The rows cover all
    // boxes off, each box on alone, and all on, and each row gets a fresh dialog.
    const bool choices[][3] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}, {false, false, true}};
    for (const auto& c : choices) {
      ScriptedInteraction ui;
      TFrmAddFolder d(ui);
      Folder(d)->setText("  " + QString::fromStdString(folder) + " ");  // blanks at the ends are no part of it
      Box(d, "ChbSubfolders")->setChecked(c[0]);
      Box(d, "ChbFolders")->setChecked(c[1]);
      Box(d, "ChbHidden")->setChecked(c[2]);
      d.findChild<QPushButton*>("BtnOK")->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QCOMPARE(d.Folder, folder);
      QCOMPARE(d.Options.Subfolders, c[0]);
      QCOMPARE(d.Options.Folders, c[1]);
      QCOMPARE(d.Options.Hidden, c[2]);
      QVERIFY(ui.messages.empty());
    }
  }

  void okRefusesWhatNamesNoFolder_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // A lone blank is refused as nothing typed, so the text is trimmed before it is judged.
    QTest::newRow("nothing") << " " << QStringLiteral("请选择要添加的文件夹。");
    QTest::newRow("a relative path") << "Music" << QStringLiteral("请输入文件夹的完整路径。");
    // Each @ is replaced by the test folder's path, so this row and the next are absolute paths:
    // one to nothing, one to a plain file.
    QTest::newRow("a missing folder") << "@missing" << QStringLiteral("文件夹不存在。");
    QTest::newRow("a file") << "@file.txt" << QStringLiteral("文件夹不存在。");
  }
  void okRefusesWhatNamesNoFolder() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestDir dir;
    dir.Touch("file.txt");
    ScriptedInteraction ui;
    TFrmAddFolder d(ui);
    d.show();
    Folder(d)->setText(typed.replace("@", QString::fromStdString(dir.Path())));
    // Focus is moved away first, so the final check proves that a refusal puts focus back into the
    // folder box.
    d.findChild<QPushButton*>("BtnBrowse")->setFocus();
    d.findChild<QPushButton*>("BtnOK")->click();
    // A refused OK sets no result and leaves the dialog open, so result() still reads Rejected.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(d.isVisible());
    QCOMPARE(ui.messages.size(), size_t(1));
    QCOMPARE(ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ui.messages[0].text, message);
    QCOMPARE(d.focusWidget(), Folder(d));
  }

  // The picker opens in the folder typed, else in the one added last, else
  // where the desktop starts it (the home folder); a pick fills the text box
  // and a cancelled one leaves it.
  void browseOpensThePickerWhereTheUserWasLast() {
    TestDir dir;
    const QString typed = QString::fromStdString(dir.MakeFolder("typed"));
    const std::string last = dir.MakeFolder("last");
    const QString picked = QString::fromStdString(dir.MakeFolder("picked"));
    // Each case gives the typed text, LastFolder and the start folder the picker must receive. A
    // typed path that is relative or missing falls back to LastFolder. A LastFolder that no longer
    // exists, or none at all, gives an empty start, which leaves the choice to the desktop.
    const struct {
      QString text;
      std::string lastFolder;
      QString start;
    } cases[] = {{typed, last, typed},
                 {"relative", last, QString::fromStdString(last)},
                 {typed + "gone", last, QString::fromStdString(last)},
                 {"", dir.Path("gone"), ""},
                 {"", "", ""}};
    const PinnedConfigHome config(dir.Path("config"));
    for (const auto& c : cases) {
      ScriptedInteraction ui;
      TFrmAddFolder d(ui);
      d.LastFolder = c.lastFolder;
      Folder(d)->setText(c.text);
      // Two answers are queued. The first click picks a folder; the second is cancelled with an
      // empty answer and must leave the box unchanged.
      ui.folderPicks.push_back(picked);
      ui.folderPicks.push_back("");
      d.findChild<QPushButton*>("BtnBrowse")->click();
      QCOMPARE(Folder(d)->text(), picked);
      d.findChild<QPushButton*>("BtnBrowse")->click();
      QCOMPARE(Folder(d)->text(), picked);
      QCOMPARE(ui.folderPickStarts.front(), c.start);
      // The second Browse starts in the folder just picked, because the text box now holds it.
      QCOMPARE(ui.folderPickStarts.back(), picked);
    }
  }
};

QTEST_MAIN(TFrmAddFolderTest)
#include "TFrmAddFolderTest.moc"

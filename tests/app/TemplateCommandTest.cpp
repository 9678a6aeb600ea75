/*
 * Drives the main window's template-naming command through MainWindowFixture. Each test queues a
 * scripted handler in f.ui.dialogs that types a template into the dialog's combo box and presses
 * OK, then triggers the command and reads the resulting names from column 2 of the list's model.
 * Afterwards the tests check the counters and message records the fixture keeps.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "support/MainWindowFixture.h"
#include "support/MusicFiles.h"

using namespace quenlo;

namespace {

// Reads column 2 of every row, in row order. An entry that kept its name still shows a name here,
// for example "a" and "notes" in the second test.
QStringList NewNames(MainWindowFixture& f) {
  QStringList names;
  for (int row = 0; row < f.List()->model()->rowCount(); ++row)
    names << f.List()->model()->index(row, 2).data().toString();
  return names;
}

// OK in the template dialog with template, noting what the dialog opened with.
std::function<int(QDialog&)> NameBy(const QString& text, QString* openedWith = nullptr) {
  // Only the dialog with the template title is answered; any other dialog is rejected, so the
  // template never goes into the wrong one. The combo's text is captured before setEditText
  // overwrites it, which is how the second test sees the remembered template.
  return [=](QDialog& d) {
    if (d.windowTitle() != QStringLiteral("按模板命名")) return int(QDialog::Rejected);
    auto* box = d.findChild<QComboBox*>("CmbTemplate");
    if (openedWith) *openedWith = box->currentText();
    box->setEditText(text);
    d.findChild<QPushButton*>("BtnOK")->click();
    // Returns whatever result the OK click left, rather than assuming Accepted.
    return d.result();
  };
}

}  // namespace

class TemplateCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // The command is disabled while the list is empty and enabled once a file is added. The menu
  // item and the toolbar button each take one queued handler, in queue order.
  void menuItemAndToolbarButtonReachTheCommand() {
    MainWindowFixture f;
    f.window.TagReader = QUENLO_TAG_READER;
    f.Open("MenuEdit");
    QVERIFY(!f.Item("MenuEdit_Template")->isEnabled());
    f.Add({QString::fromStdString(MakeFlac(f.dir, "files/a.flac", {{"ARTIST", "王菲"}, {"TITLE", "红豆"}}))});
    f.Open("MenuEdit");
    QVERIFY(f.Item("MenuEdit_Template")->isEnabled());
    QCOMPARE(f.Item("ToolButton21_Action")->toolTip(), QStringLiteral("按模板命名"));
    f.ui.dialogs.push_back(NameBy(QStringLiteral("[歌手] - [标题]")));
    f.Item("MenuEdit_Template")->trigger();
    QCOMPARE(NewNames(f), QStringList{"王菲 - 红豆"});
    f.ui.dialogs.push_back(NameBy(QStringLiteral("[标题]")));
    f.Item("ToolButton21_Action")->trigger();
    QCOMPARE(NewNames(f), QStringList{"红豆"});
    // Every queued handler was used and no message box appeared, because both templates found the
    // fields they needed.
    QCOMPARE(f.ui.unscripted, 0);
    QVERIFY(f.ui.messages.empty());
  }

  // One change of the view names every entry; entries that lack a field or
  // would get no file name are counted in one message; the dialog opens again
  // with the template last taken.
  void okNamesTheEntriesAndCountsThoseThatKeepTheirNames() {
    MainWindowFixture f;
    f.window.TagReader = QUENLO_TAG_READER;
    f.Add({QString::fromStdString(MakeFlac(f.dir, "files/a.flac", {{"ARTIST", "AC/DC"}, {"TITLE", "Thunder"}})),
           QString::fromStdString(MakeFlac(f.dir, "files/b.flac", {{"ARTIST", "Queen"}, {"TITLE", "Bohemian"}})),
           QString::fromStdString(f.dir.Touch("files/notes.txt"))});
    // The spy counts dataChanged emissions on the list model; renaming the whole list must emit
    // exactly one.
    QSignalSpy changes(f.List()->model(), &QAbstractItemModel::dataChanged);
    f.ui.dialogs.push_back(NameBy(QStringLiteral("[序号:1,1,2] [歌手] - [标题]")));
    // Calls the slot directly instead of going through the action.
    f.window.MenuEdit_TemplateClick();
    QCOMPARE(changes.count(), 1);
    // a.flac keeps its name because its artist contains a slash, and notes.txt keeps its name
    // because it has no artist or title tags. b.flac, in row 2, gets sequence number 02 even
    // though row 1 failed.
    QCOMPARE(NewNames(f), (QStringList{"a", "02 Queen - Bohemian", "notes"}));
    // Both kinds of failure go into one warning, one sentence per kind, each with its count.
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages[0].text,
             QStringLiteral("有 1 个文件的新名称为空、含有“/”等不能用于文件名的字符或太长，名称未改变。\n"
                            "有 1 个文件缺少所需的信息，名称未改变。"));

    // openedWith receives what the combo showed when the dialog opened, before the new template is
    // typed.
    QString openedWith;
    f.ui.dialogs.push_back(NameBy(QStringLiteral("[原名]"), &openedWith));
    f.window.MenuEdit_TemplateClick();
    QCOMPARE(openedWith, QStringLiteral("[序号:1,1,2] [歌手] - [标题]"));
    f.window.MenuEdit_TemplateClick();  // cancelled: nothing changes
    QCOMPARE(NewNames(f), (QStringList{"a", "02 Queen - Bohemian", "notes"}));
  }
};

// QTEST_MAIN supplies main() and runs every private slot as a test.
QTEST_MAIN(TemplateCommandTest)
#include "TemplateCommandTest.moc"

/*
 * Runs three slow rules (regular-expression replace, half-width conversion and modification-time
 * naming) through their menu commands. Each case gets a fresh fixture and a slowed clock. A
 * WhenProgressWindowOpens hook records the progress window's title and presses 停止. The test then
 * checks that no planned name changed, that no message came, that the status bar says it stopped,
 * and that no modal widget is left open.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/MainWindowFixture.h"
#include "support/ProgressWindow.h"

using namespace quenlo;

namespace {

// Collects only NewName, without the extension, which is enough to see whether a stopped rule
// changed anything.
QStringList PlannedNames(MainWindowFixture& f) {
  QStringList names;
  for (std::size_t i = 0; i < f.window.List().Count(); ++i)
    names << QString::fromStdString(f.window.List().EntryAt(i).NewName);
  return names;
}

}  // namespace

class LengthyRuleCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // The rules that take a while show their progress as the batch run does,
  // and 停止 ends them with no planned name changed.
  void aLengthyRuleStoppedLeavesEveryNameAsItWas() {
    // Each case names the rule, the expected progress caption, the entry count, the TFrmMain
    // command to call through a member pointer, and the dialog settings that select the rule.
    const struct {
      const char* rule;
      const char* caption;
      int entries;  // enough for the window to open before the work ends, on every core
      void (TFrmMain::*command)();
      std::function<void(QDialog&)> choose;
    } cases[] = {
        {"regular_expression", "正在替换", 100, &TFrmMain::MenuEdit_ReplaceClick,
         [](QDialog& d) {
           d.findChild<QLineEdit*>("TxtOld")->setText("(\\d)");
           d.findChild<QLineEdit*>("TxtNew")->setText("#$1");
           d.findChild<QCheckBox*>("ChbRegex")->setChecked(true);
         }},
        {"half_width", "正在转换", 50000, &TFrmMain::MenuEdit_ChineseClick,
         [](QDialog& d) { d.findChild<QRadioButton*>("RBtnHalfWidth")->setChecked(true); }},
        {"modification_time", "正在读取时间", 6, &TFrmMain::MenuEdit_DateTimeClick,
         [](QDialog& d) { d.findChild<QRadioButton*>("RBtnModified")->setChecked(true); }},
    };
    for (const auto& c : cases) {
      MainWindowFixture f;
      std::vector<std::string> paths;
      for (int i = 0; i < c.entries; ++i)
        paths.push_back(c.entries < 10 ? f.dir.Touch("files/ＩＭＧ_" + std::to_string(i))
                                       : "/nowhere/ＩＭＧ_" + std::to_string(i));
      f.window.List().AddFiles(paths);
      const QStringList before = PlannedNames(f);
      // The clock is swapped in before the command, so the rule runs under
      // ThirdOfASecondPerRead().
      f.ui.clock = ThirdOfASecondPerRead();
      QString caption;
      // The hook records the window title first, then presses 停止 as soon as the progress window
      // opens.
      const WhenProgressWindowOpens person([&](TFrmProgress& window) {
        caption = window.windowTitle();
        window.findChild<QPushButton*>("BtnStop")->click();
      });
      f.ui.dialogs.push_back([&](QDialog& d) {
        c.choose(d);
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
      });
      (f.window.*c.command)();
      // The message names the rule, so a failure shows which case never opened a progress window.
      QVERIFY2(person.Came(), c.rule);
      QCOMPARE(caption, QString::fromUtf8(c.caption));
      QCOMPARE(PlannedNames(f), before);
      QVERIFY(f.ui.messages.empty());
      QCOMPARE(f.Status(), QStringLiteral(" 已停止，文件名未改变"));
      // Stopping must close the progress window, not leave it as a modal widget.
      QVERIFY(!QApplication::activeModalWidget());
    }
  }
};

QTEST_MAIN(LengthyRuleCommandsTest)
#include "LengthyRuleCommandsTest.moc"

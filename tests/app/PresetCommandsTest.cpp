/*
 * Tests saved rename presets: steps done by hand are recorded in Steps(), saved under a name taken
 * from queued f.ui.texts, with overwrite answers taken from f.ui.answers, and applied again from
 * the MenuPreset_ApplyMenu menu. Preset files are JSON under config/quenlo-rename/presets/ in the
 * fixture's directory; broken files and failing steps must leave the planned names untouched.
 * ReadCommandLine is checked case by case, and the built program is started in a child process to
 * list presets and to refuse an unknown one.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "core/presets/PresetStore.h"
#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// A dialog script that types into the named text boxes, clicks the named
// buttons and presses OK.
std::function<int(QDialog&)> TypeAndOk(std::vector<std::pair<const char*, QString>> typed,
                                       std::vector<const char*> clicked = {}) {
  // The dialog is shown before anything else, and buttons such as ChbRegex are clicked before the
  // boxes are filled, so options are set before the text is typed and OK is pressed.
  return [typed, clicked](QDialog& d) {
    d.show();
    for (const char* button : clicked) d.findChild<QAbstractButton*>(button)->click();
    for (const auto& [box, text] : typed) d.findChild<QLineEdit*>(box)->setText(text);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

// The steps of a camera folder's monthly job, by hand.
void DoSteps(MainWindowFixture& f) {
  // Three recorded steps: a regex replace that removes the bracketed tag, numbering from 5 with
  // the prefix 旅行_, and the extension ".jpeg". Together they turn the three files into 旅行_5.jpeg,
  // 旅行_6.jpeg and 旅行_7.jpeg.
  f.ui.dialogs.push_back(TypeAndOk({{"TxtOld", "【高清】"}, {"TxtNew", ""}}, {"ChbRegex"}));
  f.window.MenuEdit_ReplaceClick();
  f.ui.dialogs.push_back(TypeAndOk({{"TxtFileName1", "旅行_"}, {"TxtNumStart", "5"}}));
  f.window.MenuEdit_NumClick();
  f.ui.dialogs.push_back(TypeAndOk({{"TxtExt", ".jpeg"}}));
  f.window.MenuEdit_ExtClick();
}

// Touch returns the full path. Two names carry the tag and the extensions differ, so every step
// has something to change; calling this again on the same directory gives the same three paths.
QStringList Files(const TestDir& files) {
  return {QString::fromStdString(files.Touch("【高清】a.JPG")), QString::fromStdString(files.Touch("b.JPG")),
          QString::fromStdString(files.Touch("【高清】c.png"))};
}

// The menu entry of a saved 方案 in 应用方案, chosen.
void ChoosePreset(MainWindowFixture& f, const QString& name) {
  QMenu* menu = f.window.findChild<QMenu*>("MenuPreset_ApplyMenu");
  // aboutToShow is emitted so that the menu's actions reflect the presets that exist now, before
  // they are searched by text.
  emit menu->aboutToShow();
  for (QAction* action : menu->actions())
    if (action->text() == name) return action->trigger();
  // QFAIL returns only from this helper, so the calling test records the failure and then goes on
  // running its remaining checks.
  QFAIL(qPrintable("no menu entry " + name));
}

std::string ReadWhole(const std::string& path) {
  // The file is read in binary mode so that a byte-for-byte comparison can show the file was not
  // rewritten.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string PresetPath(MainWindowFixture& f, const std::string& name) {
  return f.dir.Path("config/quenlo-rename/presets/" + name + ".json");
}

}  // namespace

class PresetCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Saved after the steps done by hand, a 方案 applied to a fresh list gives
  // the same names; the manual rename of one file is no step of it.
  void aSavedPresetRepeatsTheStepsDoneByHand() {
    MainWindowFixture f;
    TestDir files;
    f.Add(Files(files));
    DoSteps(f);
    const QStringList byHand = f.PlannedNames();
    QCOMPARE(byHand, (QStringList{"旅行_5.jpeg", "旅行_6.jpeg", "旅行_7.jpeg"}));
    f.Select({0});
    f.ui.dialogs.push_back(TypeAndOk({{"TxtNew", "手动.jpg"}}));
    f.window.MenuEdit_RenameClick();
    // The manual rename of one file is not recorded, so only the three rule steps count.
    QCOMPARE(f.window.Steps().size(), size_t(3));

    // The surrounding spaces are trimmed from the name: the file is saved as 每月相机.json.
    f.ui.texts.push_back(QStringLiteral("  每月相机 "));
    f.window.MenuPreset_SaveClick();
    QVERIFY(std::filesystem::exists(PresetPath(f, "每月相机")));
    QVERIFY(f.ui.messages.empty());

    f.window.MenuFile_ClearClick();
    QVERIFY(f.window.Steps().empty());
    f.Add(Files(files));
    ChoosePreset(f, QStringLiteral("每月相机"));
    QCOMPARE(f.PlannedNames(), byHand);
    // Applying a preset records its steps as if they had been done by hand, so it could be saved
    // again.
    QCOMPARE(f.window.Steps().size(), size_t(3));  // applied steps are steps too
    f.window.MenuEdit_ResetClick();
    QVERIFY(f.window.Steps().empty());
    QVERIFY(f.ui.messages.empty());
  }

  // Filling the list from empty starts a new job; adding to it does not.
  void theStepsBeginAgainWithANewList() {
    MainWindowFixture f;
    f.AddNumbered(2);
    f.ui.dialogs.push_back(TypeAndOk({{"TxtPrefix", "x"}}));
    f.window.MenuEdit_PrefixClick();
    // The comma expression rejects the dialog and then returns its result; the cancelled prefix
    // adds no step.
    f.ui.dialogs.push_back([](QDialog& d) { return d.reject(), d.result(); });  // 取消 is no step
    f.window.MenuEdit_PrefixClick();
    QCOMPARE(f.window.Steps().size(), size_t(1));
    // Adding to a list that already has entries keeps the steps, while clearing and then adding
    // starts from none.
    f.AddNumbered(1, "/elsewhere/");
    QCOMPARE(f.window.Steps().size(), size_t(1));
    f.window.MenuFile_ClearClick();
    f.AddNumbered(1);
    QVERIFY(f.window.Steps().empty());
  }

  // The name is refused when empty or with "/", and replacing a 方案 is asked
  // first; with no steps there is nothing to save.
  void savingAsksForASoundNewName() {
    MainWindowFixture f;
    f.AddNumbered(2);
    f.window.MenuPreset_SaveClick();
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QVERIFY(f.ui.messages[0].text.contains(QStringLiteral("还没有可保存的步骤")));
    // With no steps the save stops at a message, before asking for a name or whether to replace.
    QCOMPARE(f.ui.questions.size(), size_t(0));

    f.ui.dialogs.push_back(TypeAndOk({{"TxtPrefix", "x"}}));
    f.window.MenuEdit_PrefixClick();
    // All three names are used by one save: the empty one and the one with a slash are each
    // refused with a message, and the third is accepted.
    f.ui.texts = {"", "视频/下载", "视频"};
    f.window.MenuPreset_SaveClick();
    QCOMPARE(f.ui.messages.size(), size_t(3));
    QCOMPARE(f.ui.messages[1].text, QStringLiteral("方案名称不能为空。"));
    QCOMPARE(f.ui.messages[2].text, QStringLiteral("方案名称不能包含“/”。"));
    const std::string saved = ReadWhole(PresetPath(f, "视频"));

    f.ui.dialogs.push_back(TypeAndOk({{"TxtSuffix", "y"}}));
    // A second step, so the replaced preset can be told apart from the first one by its step
    // count.
    f.window.MenuEdit_PrefixClick();
    f.ui.texts = {"视频"};
    f.ui.answers = {false};  // not replaced; then the name box is cancelled
    f.window.MenuPreset_SaveClick();
    QVERIFY(std::any_of(f.ui.questions.begin(), f.ui.questions.end(), [](const auto& asked) {
      return asked.text == QStringLiteral("已有名为“视频”的方案，要替换它吗？");
    }));
    // Refusing the replacement leaves the saved file byte for byte as it was.
    QCOMPARE(ReadWhole(PresetPath(f, "视频")), saved);
    f.ui.texts = {"视频"};
    f.ui.answers = {true};
    f.window.MenuPreset_SaveClick();
    QCOMPARE(f.window.Presets().Load("视频").Steps.size(), size_t(2));
  }

  // A 方案 that cannot be used is refused by name with its reason, and the
  // list keeps every name; the good ones still work.
  void aBadPresetChangesNothing() {
    MainWindowFixture f;
    // Each bad file pairs its raw text with a fragment of the reason the refusal must give:
    // truncated JSON, an unknown rule, an extension with a slash, and format version 7.
    const struct {
      const char* name;
      const char* text;
      const char* reason;
    } bad[] = {
        {"截断", "{\"format\": 1, \"steps\": [{\"rule\": \"letter-case\", \"up", "不是有效的 JSON"},
        {"未知规则", "{\"format\": 1, \"steps\": [{\"rule\": \"upper-case\"}]}", "未知的规则“upper-case”"},
        {"斜线", "{\"format\": 1, \"steps\": [{\"rule\": \"new-extension\", \"extension\": \"a/b\"}]}", "含有“/”"},
        {"新版本", "{\"format\": 7, \"steps\": []}", "格式版本为 7"},
    };
    std::filesystem::create_directories(f.dir.Path("config/quenlo-rename/presets"));
    // The files are written directly rather than through PresetStore, so content it would never
    // write can reach the loader.
    for (const auto& b : bad) std::ofstream(PresetPath(f, b.name)) << b.text;
    // The good preset is saved through the store. Its letter-case step uppercases the whole name
    // but not the extension, so p_file0.txt becomes P_FILE0.txt.
    f.window.Presets().Save({"好的", {LetterCaseOptions{true}}});
    f.AddNumbered(2);
    f.ui.dialogs.push_back(TypeAndOk({{"TxtPrefix", "p_"}}));
    f.window.MenuEdit_PrefixClick();
    const QStringList before = f.PlannedNames();
    for (const auto& b : bad) {
      f.ui.messages.clear();
      ChoosePreset(f, QString::fromUtf8(b.name));
      QCOMPARE(f.PlannedNames(), before);
      QCOMPARE(f.ui.messages.size(), size_t(1));
      QVERIFY2(f.ui.messages[0].text.startsWith(QStringLiteral("方案“%1”无法使用：").arg(b.name)) &&
                   f.ui.messages[0].text.contains(QString::fromUtf8(b.reason)),
               qPrintable(f.ui.messages[0].text));
    }
    // Refused presets add no steps; only the hand-made prefix step remains.
    QCOMPARE(f.window.Steps().size(), size_t(1));
    ChoosePreset(f, QStringLiteral("好的"));
    QCOMPARE(f.PlannedNames(), (QStringList{"P_FILE0.txt", "P_FILE1.txt"}));
  }

  // A step that fails while it works (an expression that runs away) takes
  // back the steps of the 方案 before it: the list is as it was.
  void aStepThatFailsTakesBackTheWholePreset() {
    MainWindowFixture f;
    // After the uppercase step the name reads 60 A's followed by B. Because the B blocks the $
    // anchor, "(A+)+$" backtracks until the regex engine hits its time limit.
    const std::string runaway = "/p/" + std::string(60, 'a') + "b.txt";
    f.window.List().AddFiles({"/p/img_1.jpg", runaway});
    f.window.Presets().Save({"失控", {LetterCaseOptions{true}, ReplaceOptions{"^IMG|(A+)+$", "x", false, true}}});
    const QStringList before = f.PlannedNames();
    QVERIFY(!f.window.ApplyPreset("失控"));
    // The uppercasing already done by the first step is taken back as well.
    QCOMPARE(f.PlannedNames(), before);
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QVERIFY2(f.ui.messages[0].text.contains("U_REGEX_TIME_OUT"), qPrintable(f.ui.messages[0].text));
    // No step of the failed preset is kept, not even the one that succeeded.
    QVERIFY(f.window.Steps().empty());
  }

  void theCommandLineIsRead() {
    const struct {
      QStringList words;
      bool list;
      QString preset;
      QStringList paths;
      bool fault;
    } cases[] = {
        {{"a.jpg", "b"}, false, {}, {"a.jpg", "b"}, false},
        {{"--preset", "每月", "a.jpg"}, false, "每月", {"a.jpg"}, false},
        {{"a.jpg", "--preset", "x"}, false, "x", {"a.jpg"}, false},
        {{"--list-presets"}, true, {}, {}, false},
        {{"--", "--preset", "x"}, false, {}, {"--preset", "x"}, false},
        {{"a", "--preset"}, false, {}, {"a"}, true},
        {{"--items", "--preset", "x", "dir"}, false, "x", {"dir"}, false},
    };
    for (const auto& c : cases) {
      std::vector<std::string> words;
      for (const QString& w : c.words) words.push_back(w.toStdString());
      const CommandLine line = ReadCommandLine(words);
      QCOMPARE(line.listPresets, c.list);
      QCOMPARE(QString::fromStdString(line.preset.value_or("")), c.preset);
      QStringList paths;
      for (const std::string& p : line.paths) paths << QString::fromStdString(p);
      QCOMPARE(paths, c.paths);
      QCOMPARE(!line.fault.empty(), c.fault);
      QCOMPARE(line.items, c.words.contains("--items"));
    }
  }

  // The program itself, started as the file manager starts it.
  void theProgramListsItsPresetsAndRefusesAnUnknownOne() {
    TestDir config;
    const PresetStore store(config.Path("quenlo-rename/presets/"));
    store.Save({"乙", {LetterCaseOptions{}}});
    store.Save({"甲 方案", {LetterCaseOptions{}}});
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_CONFIG_HOME points the program at the test's config directory, where the store saved the
    // two presets, and the offscreen platform lets it run without a display.
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.Path()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);

    program.start(QUENLO_PROGRAM, {"--list-presets"});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    // One preset name per line, with the space in "甲 方案" kept intact.
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), QStringLiteral("乙\n甲 方案\n"));

    program.start(QUENLO_PROGRAM, {"--preset", "丙", "/nowhere/a.jpg"});
    QVERIFY(program.waitForFinished(30000));
    // An unknown preset ends the program with exit code 1; its error output names the missing
    // preset and lists the known ones, each indented by two spaces.
    QCOMPARE(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("没有名为“丙”的方案")) && said.contains(QStringLiteral("  甲 方案\n")),
             qPrintable(said));
  }
};

QTEST_MAIN(PresetCommandsTest)
#include "PresetCommandsTest.moc"

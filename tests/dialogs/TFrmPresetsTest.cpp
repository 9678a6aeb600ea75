/*
 * Qt Test cases for the presets dialog working on a PresetStore kept in a TestDir. One case checks
 * that the list shows each preset with its steps in words and that an unreadable file is listed
 * with its reason, with only deletion offered. Another checks that moving and removing steps,
 * renaming and a confirmed deletion are written to the store at once. A third checks that a preset
 * exported from one store and imported into another is the same, and that a bad import file is
 * reported by name and reason. Prompts, answers and file picks are queued on the
 * ScriptedInteraction before the button that needs them is clicked.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/presets/PresetStore.h"
#include "dialogs/UFrmPresets.h"
#include "support/ScriptedInteraction.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// Collects the item texts in row order.
QStringList Texts(const QListWidget& list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
  return texts;
}

// A preset of three steps, replace, numbering and letter case, which each test saves into its
// store first.
const Preset kCamera = {
    "相机",
    {ReplaceOptions{"【高清】", "", true, true}, NumberingOptions{2, 1, 3, 1, "", ""}, LetterCaseOptions{true}}};

}  // namespace

class TFrmPresetsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each 方案 is listed with its steps in words; one that cannot be used
  // shows why, and only deleting it is offered.
  void listsThePresetsWithTheirSteps() {
    TestDir dir;
    const PresetStore store(dir.Path());
    store.Save(kCamera);
    // An unterminated "{" makes a file that is not valid JSON.
    dir.Touch("坏.json", "{");
    ScriptedInteraction ui;
    TFrmPresets d(ui, store);
    auto* presets = d.findChild<QListWidget*>("LstPresets");
    auto* steps = d.findChild<QListWidget*>("LstSteps");
    // The broken file is listed under its name without ".json", in the first row and selected, so
    // its reason fills the steps list.
    QCOMPARE(Texts(*presets), (QStringList{"坏", "相机"}));
    QVERIFY(Texts(*steps).front().startsWith(QStringLiteral("无法使用：不是有效的 JSON")));
    QVERIFY(!d.findChild<QPushButton*>("BtnExport")->isEnabled());
    QVERIFY(d.findChild<QPushButton*>("BtnDelete")->isEnabled());
    // Selecting the second row shows the saved preset's three steps in words.
    presets->setCurrentRow(1);
    QCOMPARE(Texts(*steps), (QStringList{"字符替换：“【高清】”→“”（正则表达式）",
                                         "数字编号：文件名＋数字，从 1 开始，步长 1", "字符大小写：全部转换成大写"}));
  }

  // Steps move and go, the 方案 is renamed and deleted (asked first): each
  // change is in the file at once.
  void changesAreSavedAtOnce() {
    TestDir dir;
    const PresetStore store(dir.Path());
    store.Save(kCamera);
    ScriptedInteraction ui;
    TFrmPresets d(ui, store);
    auto* steps = d.findChild<QListWidget*>("LstSteps");
    // The third step is selected and moved up, so it becomes the second and stays selected.
    steps->setCurrentRow(2);
    d.findChild<QPushButton*>("BtnUp")->click();
    QCOMPARE(steps->currentRow(), 1);
    d.findChild<QPushButton*>("BtnRemoveStep")->click();  // the letter case, now second
    QCOMPARE(Texts(*steps).size(), 2);
    QVERIFY(Texts(*steps)[1].startsWith(QStringLiteral("数字编号")));
    // Without any save call the store already holds two steps.
    QCOMPARE(store.Load("相机").Steps.size(), size_t(2));

    // The queued text answers the rename prompt.
    ui.texts.push_back(QStringLiteral("每月相机"));
    d.findChild<QPushButton*>("BtnRename")->click();
    QCOMPARE(store.Names(), (std::vector<std::string>{"每月相机"}));
    // A false answer to the confirmation leaves the preset in the store.
    ui.answers.push_back(false);
    d.findChild<QPushButton*>("BtnDelete")->click();
    QCOMPARE(store.Names().size(), size_t(1));
    ui.answers.push_back(true);
    d.findChild<QPushButton*>("BtnDelete")->click();
    QVERIFY(store.Names().empty());
    // The confirmation names the preset by its new name.
    QCOMPARE(ui.questions.back().text, QStringLiteral("确定要删除方案“每月相机”吗？"));
    QVERIFY(d.Changed());
  }

  // An exported 方案 imported elsewhere is the same 方案; a bad file is
  // refused with its name and reason.
  void exportThenImportGivesTheSamePreset() {
    TestDir dir;
    TestDir other;
    const PresetStore store(dir.Path("a/"));
    store.Save(kCamera);
    ScriptedInteraction ui;
    {
      TFrmPresets d(ui, store);
      ui.filePicks.push_back(QString::fromStdString(dir.Path("导出.json")));
      d.findChild<QPushButton*>("BtnExport")->click();
    }
    const PresetStore elsewhere(other.Path("b/"));
    TFrmPresets d(ui, elsewhere);
    // This file is valid JSON but names an unknown rule "x".
    const std::string broken = dir.Touch("坏.json", "{\"format\": 1, \"steps\": [{\"rule\": \"x\"}]}");
    // The two picks are used in order by the two Import clicks.
    ui.filePicks = {QString::fromStdString(dir.Path("导出.json")), QString::fromStdString(broken)};
    d.findChild<QPushButton*>("BtnImport")->click();
    d.findChild<QPushButton*>("BtnImport")->click();
    QCOMPARE(elsewhere.Names(), (std::vector<std::string>{"相机"}));
    QCOMPARE(PresetText(elsewhere.Load("相机")), PresetText(kCamera));
    // Only the bad file raised a message; the good import raised none.
    QCOMPARE(ui.messages.size(), size_t(1));
    QVERIFY2(ui.messages[0].text.contains(QStringLiteral("坏.json")) &&
                 ui.messages[0].text.contains(QStringLiteral("未知的规则“x”")),
             qPrintable(ui.messages[0].text));
    QCOMPARE(Texts(*d.findChild<QListWidget*>("LstPresets")), (QStringList{"相机"}));
  }
};

QTEST_MAIN(TFrmPresetsTest)
#include "TFrmPresetsTest.moc"

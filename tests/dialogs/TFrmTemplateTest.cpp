#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <thread>

#include "dialogs/UFrmTemplate.h"
#include "support/ComboItems.h"
#include "support/DialogChecks.h"
#include "support/MusicFiles.h"
#include "support/ProgressWindow.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;
using namespace std::chrono_literals;

namespace {

// The machine that runs the tests may be slow and busy.
TagSource Tags() { return TagsReadApart(QUENLO_TAG_READER, {20s}); }

QString Result(TFrmTemplate& d) { return d.findChild<QLabel*>("TxtResult")->text(); }
QComboBox* Template(TFrmTemplate& d) { return d.findChild<QComboBox*>("CmbTemplate"); }
void Type(TFrmTemplate& d, const QString& text) { Template(d)->setEditText(text); }
void ClickOK(TFrmTemplate& d) { QTest::mouseClick(d.findChild<QPushButton*>("BtnOK"), Qt::LeftButton); }

// Two songs and notes in one folder; the second song is selected.
struct Songs {
  TestDir dir;
  RenameList list;
  Songs() {
    list.AddFiles(
        {MakeFlac(dir, "a.flac", {{"ARTIST", "王菲"}, {"TITLE", "红豆"}}),
         MakeId3v1Mp3(dir, "b.mp3", "\xC7\xE7\xCC\xEC", "\xD6\xDC\xBD\xDC\xC2\xD7", "", "", 3),  // 晴天, 周杰伦
         dir.Touch("notes.txt")});
    list.SetSelected(1, true);
  }
};

}  // namespace

class TFrmTemplateTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithTheChoicesLastTakenAndItsControls() {
    ScriptedInteraction ui;
    Songs songs;
    TemplateChoice choice;
    choice.Template = QStringLiteral("[音轨:2] [标题]");
    choice.Options.RenumberPerFolder = true;
    choice.Options.Encoding = TagEncoding::Big5;
    choice.Recent = {QStringLiteral("[音轨:2] [标题]"), QStringLiteral("[原名]")};
    TFrmTemplate d(ui, songs.list, choice, Tags());
    QCOMPARE(d.windowTitle(), QStringLiteral("按模板命名"));
    CheckPlaces(d);
    QCOMPARE(Template(d)->currentText(), choice.Template);
    QCOMPARE(ComboItems(Template(d)), choice.Recent);
    QVERIFY(d.findChild<QCheckBox*>("ChbRenumberPerFolder")->isChecked());
    QVERIFY(!d.findChild<QCheckBox*>("ChbModifiedForTaken")->isChecked());
    QVERIFY(!d.findChild<QCheckBox*>("ChbEmptyForMissing")->isChecked());
    auto* encoding = d.findChild<QComboBox*>("CmbTagEncoding");
    QCOMPARE(ComboItems(encoding), (QStringList{"自动", "GBK", "Big5", "Latin-1"}));
    QCOMPARE(encoding->currentText(), QStringLiteral("Big5"));
    QCOMPARE(d.findChild<QCheckBox*>("ChbRenumberPerFolder")->text(), QStringLiteral("每个文件夹重新编号"));
    QCOMPARE(d.findChild<QCheckBox*>("ChbModifiedForTaken")->text(), QStringLiteral("没有拍摄时间时用修改时间"));
    QCOMPARE(d.findChild<QCheckBox*>("ChbEmptyForMissing")->text(), QStringLiteral("缺少的字段留空"));
    QCOMPARE(d.findChild<QPushButton*>("BtnInsertField")->text(), QStringLiteral("插入字段"));
    // The editable drop-down list hands the focus on to its own text box.
    QCOMPARE(TabOrder(d, "CmbTemplate"),
             (QStringList{"CmbTemplate", "", "BtnInsertField", "ChbRenumberPerFolder", "ChbModifiedForTaken",
                          "ChbEmptyForMissing", "CmbTagEncoding", "BtnOK", "BtnCancel"}));
  }

  // The result line shows the first selected entry as the rule would name
  // it, at once while the template and the options change; a refused
  // template shows why and where.
  void theResultLineFollowsTheTemplateAndTheOptions() {
    ScriptedInteraction ui;
    Songs songs;
    TFrmTemplate d(ui, songs.list, TemplateChoice(), Tags());
    QCOMPARE(Result(d), QStringLiteral("结果：周杰伦 - 晴天.mp3"));
    d.findChild<QComboBox*>("CmbTagEncoding")->setCurrentIndex(3);  // Latin-1
    QCOMPARE(Result(d), QStringLiteral("结果：ÖÜ½ÜÂ× - ÇçÌì.mp3"));
    Type(d, QStringLiteral("[歌手] - [歌名]"));
    QCOMPARE(Result(d), QStringLiteral("第 8 个字符处的字段“[歌名]”不存在"));
    Type(d, QStringLiteral("[专辑] [标题]"));
    QCOMPARE(Result(d), QStringLiteral("结果：“b.mp3”缺少[专辑]，名称不变"));
    d.findChild<QCheckBox*>("ChbEmptyForMissing")->setChecked(true);
    QCOMPARE(Result(d), QStringLiteral("结果： ÇçÌì.mp3"));
    Type(d, QStringLiteral("[专辑]"));
    QCOMPARE(Result(d), QStringLiteral("结果：“.mp3”不能用作文件名，名称不变"));
    Type(d, QStringLiteral("[序号:7,1,3]"));
    QCOMPARE(Result(d), QStringLiteral("结果：008.mp3"));
    QVERIFY(ui.messages.empty());
  }

  void theMenuInsertsAFieldAtTheCursor() {
    ScriptedInteraction ui;
    Songs songs;
    TFrmTemplate d(ui, songs.list, TemplateChoice(), Tags());
    Type(d, QStringLiteral("[歌手] - "));
    QLineEdit* edit = Template(d)->lineEdit();
    edit->setCursorPosition(0);
    QMenu* menu = d.findChild<QPushButton*>("BtnInsertField")->menu();
    QStringList offered;
    for (QAction* action : menu->actions()) offered << action->text().section('\t', 0, 0);
    QCOMPARE(offered, (QStringList{"原名", "扩展名", "父文件夹", "上级文件夹", "序号", "拍摄时间", "修改时间", "歌手",
                                   "标题", "专辑", "专辑歌手", "音轨", "碟号", "年份", "流派"}));
    menu->actions()[11]->trigger();  // 音轨
    QCOMPARE(Template(d)->currentText(), QStringLiteral("[音轨:2][歌手] - "));
    edit->end(false);
    menu->actions()[8]->trigger();  // 标题
    QCOMPARE(Template(d)->currentText(), QStringLiteral("[音轨:2][歌手] - [标题]"));
    QCOMPARE(Result(d), QStringLiteral("结果：03周杰伦 - 晴天.mp3"));
  }

  // OK refuses a template with the place of its fault and stays open; taken,
  // the template goes to the front of the ten lately taken.
  void okRefusesAFaultyTemplateAndRemembersATakenOne() {
    ScriptedInteraction ui;
    Songs songs;
    TemplateChoice choice;
    for (int i = 0; i < TemplateChoice::kRecentCount; ++i) choice.Recent << QString("[原名]%1").arg(i);
    TFrmTemplate d(ui, songs.list, choice, Tags());
    Type(d, QStringLiteral("[标题"));
    ClickOK(d);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(ui.messages.size(), size_t(1));
    QCOMPARE(ui.messages[0].text, QStringLiteral("第 1 个字符处的“[”没有对应的“]”"));

    Type(d, QStringLiteral("[原名]new"));
    d.findChild<QCheckBox*>("ChbModifiedForTaken")->setChecked(true);
    ClickOK(d);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.Choice.Template, QStringLiteral("[原名]new"));
    QVERIFY(d.Choice.Options.ModifiedWhenNoTakenTime);
    QCOMPARE(d.Choice.Recent.size(), TemplateChoice::kRecentCount);
    QCOMPARE(d.Choice.Recent.front(), QStringLiteral("[原名]new"));
    QVERIFY(!d.Choice.Recent.contains(QStringLiteral("[原名]9")));

    // One taken again moves to the front, once.
    TFrmTemplate again(ui, songs.list, d.Choice, Tags());
    Type(again, QStringLiteral("[原名]3"));
    ClickOK(again);
    QCOMPARE(again.Choice.Recent.mid(0, 3), (QStringList{"[原名]3", "[原名]new", "[原名]0"}));
    QCOMPARE(again.Choice.Recent.count(QStringLiteral("[原名]3")), 1);
  }

  // The files are read once for the dialog, on a thread apart with 停止.
  // Stopped, the preview says so and typing reads nothing more; OK reads the
  // files not read yet, and only those. Another encoding reads them anew.
  void filesAreReadOnceAndAStoppedReadingGoesOnAtOK() {
    ScriptedInteraction ui;
    ui.clock = ThirdOfASecondPerRead();
    TestDir dir;
    RenameList list;
    for (int i = 1; i <= 8; ++i) {
      const std::string title = "song " + std::to_string(i);
      list.AddFiles({MakeFlac(dir, std::to_string(i) + ".flac", {{"ARTIST", "A"}, {"TITLE", title}})});
    }
    std::vector<std::size_t> sent;  // the paths of each reading
    int readings = 0;
    // The first reading holds at its third file until the person stops it.
    const TagSource tags = [&, real = Tags()](const std::vector<std::string>& paths, TagEncoding encoding,
                                              std::vector<MusicTags>& read, const Progress& progress,
                                              const StopRequest& stop) {
      sent.push_back(paths.size());
      const bool first = ++readings == 1;
      const Progress held = [&](std::size_t done, std::size_t total) {
        progress(done, total);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (first && done == 2 && !stop() && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(10ms);
      };
      return real(paths, encoding, read, held, stop);
    };
    const WhenProgressWindowOpens person(
        [](TFrmProgress& window) { QTest::mouseClick(window.findChild<QPushButton*>("BtnStop"), Qt::LeftButton); });
    TFrmTemplate d(ui, list, TemplateChoice(), tags);
    QVERIFY(person.Came());
    QCOMPARE(Result(d), QStringLiteral("未读取文件的信息，按“确定”时读取。"));
    Type(d, QStringLiteral("[标题]"));
    QCOMPARE(Result(d), QStringLiteral("未读取文件的信息，按“确定”时读取。"));
    QCOMPARE(sent.size(), size_t(1));
    ClickOK(d);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(sent, (std::vector<std::size_t>{8, 6}));  // then those the stopped reading did not reach
    for (std::size_t pos = 0; pos < list.Count(); ++pos)
      QCOMPARE(TemplateNameAt(list, pos, d.Template(), d.Choice.Options, d.Facts()).Name,
               "song " + std::to_string(pos + 1));

    sent.clear();
    ui.clock = [] { return qint64(0); };  // no progress window from here on
    TFrmTemplate again(ui, list, TemplateChoice(), tags);
    Type(again, QStringLiteral("[专辑歌手]"));
    Type(again, QStringLiteral("[音轨:3] [标题]"));
    again.findChild<QCheckBox*>("ChbEmptyForMissing")->setChecked(true);
    QCOMPARE(Result(again), QStringLiteral("结果： song 1.flac"));
    QCOMPARE(sent, std::vector<std::size_t>{8});
    again.findChild<QComboBox*>("CmbTagEncoding")->setCurrentIndex(1);  // GBK
    QCOMPARE(sent, (std::vector<std::size_t>{8, 8}));
  }

  // Without its helper no tag can be read: the person is told once, the
  // preview says so, and OK stays in the dialog.
  void tagsThatCannotBeReadKeepTheDialogOpen() {
    ScriptedInteraction ui;
    Songs songs;
    TFrmTemplate d(ui, songs.list, TemplateChoice(), TagsReadApart(songs.dir.Path("no-helper"), {}));
    QCOMPARE(Result(d), QStringLiteral("未读取文件的信息，按“确定”时读取。"));
    QCOMPARE(ui.messages.size(), size_t(1));
    QVERIFY(ui.messages[0].text.startsWith(QStringLiteral("无法读取音乐标签：")));
    Type(d, QStringLiteral("[标题]!"));
    QCOMPARE(ui.messages.size(), size_t(1));
    ClickOK(d);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(ui.messages.size(), size_t(2));
    // A template without tags needs no helper.
    Type(d, QStringLiteral("[原名]!"));
    ClickOK(d);
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }
};

QTEST_MAIN(TFrmTemplateTest)
#include "TFrmTemplateTest.moc"

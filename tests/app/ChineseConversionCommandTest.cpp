/*
 * Tests the Chinese-conversion command: its menu and toolbar entries, that its data is read only
 * when needed, and that OK converts the planned names with progress while Cancel changes nothing.
 * It also checks the dialog's remembered choices, the names kept as they are, and the message for
 * missing data. Handlers queued on f.ui set the dialog's radio buttons and combo boxes. Small
 * pinyin tables written into the test folder, or an empty folder, replace the window's conversion
 * data through ChineseData.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "support/FaultInjection.h"
#include "support/MainWindowFixture.h"
#include "support/PinyinTables.h"

using namespace quenlo;

namespace {

// Chooses a conversion by its radio button, sets the pinyin's tone and
// separator items, and closes with OK.
std::function<int(QDialog&)> Convert(const char* radio, int tone = 0, int separator = 0) {
  // tone and separator are combo-box indexes; index 0 is what each box opens with in a fresh
  // window.
  return [=](QDialog& d) {
    d.findChild<QRadioButton*>(radio)->setChecked(true);
    d.findChild<QComboBox*>("CmbTone")->setCurrentIndex(tone);
    d.findChild<QComboBox*>("CmbSeparator")->setCurrentIndex(separator);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

}  // namespace

class ChineseConversionCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void menuItemAndToolbarButtonReachTheCommand() {
    MainWindowFixture f;
    f.Open("MenuEdit");
    // With an empty list, the menu item is disabled when the menu opens; adding a file enables it.
    QVERIFY(!f.Item("MenuEdit_Chinese")->isEnabled());
    f.Add({"/p/頭髮.jpg"});
    f.Open("MenuEdit");
    QVERIFY(f.Item("MenuEdit_Chinese")->isEnabled());
    QCOMPARE(f.Item("ToolButton19_Action")->toolTip(), QStringLiteral("中文转换"));
    const auto acceptDefaults = [](QDialog& d) {
      // Any other dialog is rejected, so only the conversion dialog gets an OK.
      if (d.windowTitle() != QStringLiteral("中文转换")) return int(QDialog::Rejected);
      d.findChild<QPushButton*>("BtnOK")->click();
      return d.result();
    };
    f.ui.dialogs.push_back(acceptDefaults);
    f.Item("MenuEdit_Chinese")->trigger();
    QCOMPARE(f.Rows({2}), QStringList{"头发"});
    // The planned name is set back to traditional so that the toolbar button's conversion can be
    // seen.
    f.window.List().EntryAt(0).NewName = "頭髮";
    f.ui.dialogs.push_back(acceptDefaults);
    f.Item("ToolButton19_Action")->trigger();
    QCOMPARE(f.Rows({2}), QStringList{"头发"});
    QCOMPARE(f.ui.unscripted, 0);
  }

  // The window starts without reading any conversion's data.
  void startingReadsNoConversionData() {
    int reads = 0;
    const ScopedHook hook([&](fs::Call call, const std::string& path) {
      // Counts opens under the OpenCC and Rime data folders while the window is built.
      reads += call == fs::Call::Open &&
               (path.starts_with("/usr/share/opencc/") || path.starts_with("/usr/share/rime-data/"));
      return 0;
    });
    MainWindowFixture f;
    QCOMPARE(reads, 0);
  }

  void okConvertsThePlannedNamesWithProgressAndCancelDoesNothing() {
    MainWindowFixture f;
    f.Add({"/p/頭髮護理.ＴＸＴ", "/p/IMG_0001.jpg", "/p/軟體發展"});
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QRadioButton*>("RBtnPinyin")->setChecked(true);
      d.findChild<QPushButton*>("BtnCancel")->click();
      return d.result();
    });
    f.window.MenuEdit_ChineseClick();
    QCOMPARE(f.Rows({2}), (QStringList{"頭髮護理", "IMG_0001", "軟體發展"}));
    // Cancel leaves the names as they were and paints no progress.
    QVERIFY(f.ui.paints.empty());

    QSignalSpy changes(f.List()->model(), &QAbstractItemModel::dataChanged);
    f.ui.dialogs.push_back(Convert("RBtnToSimplified"));
    f.window.MenuEdit_ChineseClick();
    // One dataChanged for the whole list, not one per row.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(f.Rows({2}), (QStringList{"头发护理", "IMG_0001", "软体发展"}));
    // The extension column is left alone, full-width letters included. The third name has no
    // extension.
    QCOMPARE(f.Rows({3}), (QStringList{".ＴＸＴ", ".jpg", ""}));
    // Column 0 keeps each old name.
    QCOMPARE(f.Rows({0}), (QStringList{"頭髮護理", "IMG_0001", "軟體發展"}));
    // The busy pointer and the progress showed, and the status bar has its
    // count back.
    QVERIFY(!f.ui.paints.empty());
    QVERIFY(f.ui.paints.front().busy);
    QVERIFY(f.ui.paints.front().text.startsWith(QStringLiteral(" 正在转换 0 / 3")));
    QCOMPARE(f.Status(), QStringLiteral(" 3 个文件"));
    QVERIFY(f.ui.messages.empty());
  }

  // The dialog opens with the choices of the last OK while the program runs;
  // Cancel keeps them, and a new window starts from the defaults.
  void theDialogRemembersItsLastChoices() {
    MainWindowFixture f;
    f.window.Chinese() = ChineseData(WritePinyinTables(f.dir, "rime",
                                                       {"中\tzhong\t1\n文\twen\t1\n", "中\tzhong1\t1\n文\twen2\t1\n",
                                                        "", "\t0x4E2D: \"zhōng\",\n\t0x6587: \"wén\",\n"}));
    f.Add({"/p/中文.txt"});
    // After this OK, the loop below reopens the dialog twice. Each time it picks half-width and
    // cancels, so the choices still shown must be those of this OK.
    f.ui.dialogs.push_back(Convert("RBtnPinyin", 2, 2));  // 数字, "_"
    f.window.MenuEdit_ChineseClick();
    QCOMPARE(f.Rows({2}), QStringList{"zhong1_wen2"});
    QVERIFY(f.ui.messages.empty());
    for (int opening = 0; opening < 2; ++opening) {
      bool remembered = false;
      f.ui.dialogs.push_back([&](QDialog& d) {
        remembered = d.findChild<QRadioButton*>("RBtnPinyin")->isChecked() &&
                     d.findChild<QComboBox*>("CmbTone")->currentIndex() == 2 &&
                     d.findChild<QComboBox*>("CmbSeparator")->currentIndex() == 2;
        d.findChild<QRadioButton*>("RBtnHalfWidth")->setChecked(true);
        d.findChild<QPushButton*>("BtnCancel")->click();
        return d.result();
      });
      f.window.MenuEdit_ChineseClick();
      QVERIFY2(remembered, qPrintable(QString("opening %1").arg(opening)));
    }
    // A new fixture starts with RBtnToSimplified and tone index 0.
    MainWindowFixture fresh;
    fresh.Add({"/p/中文.txt"});
    bool defaults = false;
    fresh.ui.dialogs.push_back([&](QDialog& d) {
      defaults = d.findChild<QRadioButton*>("RBtnToSimplified")->isChecked() &&
                 d.findChild<QComboBox*>("CmbTone")->currentIndex() == 0;
      return int(QDialog::Rejected);
    });
    fresh.window.MenuEdit_ChineseClick();
    QVERIFY(defaults);
  }

  // A name whose pinyin would be too long stays, and the user hears of it.
  void namesKeptAsTheyAreAreCounted() {
    MainWindowFixture f;
    f.window.Chinese() = ChineseData(WritePinyinTables(f.dir, "rime", {"中\tzhong\t1\n", "中\tzhong1\t1\n", "", ""}));
    // 80 characters of 中 make the pinyin name too long. In Café中, the é cannot become ASCII. Each
    // case is counted on its own line of one message.
    f.Add({"/p/" + QString(80, QChar(u'中')) + ".txt", "/p/中.txt", QStringLiteral("/p/Café中.txt")});
    f.ui.dialogs.push_back(Convert("RBtnPinyin"));
    f.window.MenuEdit_ChineseClick();
    QCOMPARE(f.Rows({2}), (QStringList{QString(80, QChar(u'中')), "zhong", QStringLiteral("Café中")}));
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].text,
             QStringLiteral("有 1 个文件的新名称为空、含有“/”等不能用于文件名的字符或太长，名称未改变。\n"
                            "有 1 个文件的新名称含有不能转换为 ASCII 的字符（é），名称未改变。"));
  }

  void missingDataIsToldAndNothingChanges() {
    MainWindowFixture f;
    const std::string empty = f.dir.MakeFolder("no-data");
    // All three data folders point at an empty folder, so the first file looked for, t2s.json, is
    // missing and is named in the warning.
    f.window.Chinese() = ChineseData({empty, empty, empty});
    f.Add({"/p/頭髮.txt"});
    f.ui.dialogs.push_back(Convert("RBtnToSimplified"));
    f.window.MenuEdit_ChineseClick();
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(f.ui.messages[0].text,
             QStringLiteral("找不到中文转换数据：") + QString::fromStdString(empty) + "t2s.json");
    QCOMPARE(f.Rows({2}), QStringList{"頭髮"});
    // Nothing changed, and the status bar is back to its file count.
    QCOMPARE(f.Status(), QStringLiteral(" 1 个文件"));
  }
};

QTEST_MAIN(ChineseConversionCommandTest)
#include "ChineseConversionCommandTest.moc"

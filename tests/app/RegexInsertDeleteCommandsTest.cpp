#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

// Types into the replacement dialog as it opens, sets the regex box and
// presses OK; remembers the state the box opened with.
std::function<int(QDialog&)> Replace(const QString& search, const QString& replacement, bool regex,
                                     bool* openedChecked = nullptr) {
  return [=](QDialog& d) {
    d.show();
    auto* box = d.findChild<QCheckBox*>("ChbRegex");
    if (openedChecked) *openedChecked = box->isChecked();
    d.findChild<QLineEdit*>("TxtOld")->setText(search);
    d.findChild<QLineEdit*>("TxtNew")->setText(replacement);
    box->setChecked(regex);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

std::function<int(QDialog&)> InsertDelete(const char* way, const QString& text, const QString& count,
                                          const QString& position, const char* from) {
  return [=](QDialog& d) {
    d.findChild<QRadioButton*>(way)->click();
    d.findChild<QLineEdit*>("TxtInsert")->setText(text);
    d.findChild<QLineEdit*>("TxtCount")->setText(count);
    d.findChild<QLineEdit*>("TxtPosition")->setText(position);
    d.findChild<QRadioButton*>(from)->click();
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

const QString kKeptOne = QStringLiteral("有 1 个文件的新名称为空、含有“/”等不能用于文件名的字符或太长，名称未改变。");

}  // namespace

class RegexInsertDeleteCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // The planned names go through the batch run like any other rule's; an
  // entry whose result would be empty keeps its name, and OK says so.
  void regexReplacementRenamesRealFiles() {
    MainWindowFixture f;
    TestDir files;
    f.Add({QString::fromStdString(files.Touch("IMG_0001.JPG", "1")), QString::fromStdString(files.Touch("notes.txt")),
           QString::fromStdString(files.Touch("IMG_0002.JPG", "2"))});
    f.ui.dialogs.push_back(Replace("^(?:img_(\\d+)|notes)$", "照片$1", true));
    f.window.MenuEdit_ReplaceClick();
    QCOMPARE(f.PlannedNames(), (QStringList{"照片0001.JPG", "照片.txt", "照片0002.JPG"}));
    QVERIFY(f.ui.messages.empty());

    f.ui.dialogs.push_back(Replace("^照片$|\\D", "", true));
    f.window.MenuEdit_ReplaceClick();
    QCOMPARE(f.PlannedNames(), (QStringList{"0001.JPG", "照片.txt", "0002.JPG"}));
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages[0].text, kKeptOne);
    QCOMPARE(f.Status(), QStringLiteral(" 3 个文件"));

    f.window.RunBatchRename();
    QCOMPARE(files.Read("0001.JPG"), std::string("1"));
    QCOMPARE(files.Read("0002.JPG"), std::string("2"));
    QVERIFY(files.Exists("照片.txt"));
    QVERIFY(!files.Exists("IMG_0001.JPG"));
  }

  // The box keeps its last OK's state while the program runs; Cancel does not
  // change what is kept.
  void theRegexChoiceIsKeptFromOneOkToTheNext() {
    MainWindowFixture f;
    f.Add({"/p/a.b.txt"});
    bool opened[4] = {};
    f.ui.dialogs.push_back(Replace("\\.", "_", true, &opened[0]));
    f.window.MenuEdit_ReplaceClick();
    QCOMPARE(f.PlannedNames(), QStringList{"a_b.txt"});
    f.ui.dialogs.push_back([&](QDialog& d) {
      d.show();
      opened[1] = d.findChild<QCheckBox*>("ChbRegex")->isChecked();
      d.findChild<QCheckBox*>("ChbRegex")->setChecked(false);
      d.reject();
      return d.result();
    });
    f.window.MenuEdit_ReplaceClick();
    // With the box off, the search text is plain text: "_" is no pattern.
    f.ui.dialogs.push_back(Replace("_", ".", false, &opened[2]));
    f.window.MenuEdit_ReplaceClick();
    QCOMPARE(f.PlannedNames(), QStringList{"a.b.txt"});
    f.ui.dialogs.push_back(Replace(".", "x", false, &opened[3]));
    f.window.MenuEdit_ReplaceClick();
    QCOMPARE(f.PlannedNames(), QStringList{"axb.txt"});
    QCOMPARE(opened[0], false);
    QCOMPARE(opened[1], true);
    QCOMPARE(opened[2], true);
    QCOMPARE(opened[3], false);
    QVERIFY(f.ui.messages.empty());
  }

  // A pattern that backtracks without end stops at its limit: a message, the
  // window goes on, and no planned name changes, not even those before. The
  // dialog stays open with the pattern, as it does for a syntax error.
  void runawayExpressionStopsWithAMessage() {
    MainWindowFixture f;
    const std::string runaway = "/p/" + std::string(60, 'a') + "b.txt";
    f.window.List().AddFiles({"/p/IMG_1.jpg", runaway, "/p/IMG_2.jpg"});
    bool openAfterOk = false;
    QString patternAfterOk;
    f.ui.dialogs.push_back([&](QDialog& d) {
      const int result = Replace("^IMG|(a+)+$", "x", true)(d);
      openAfterOk = d.isVisible();
      patternAfterOk = d.findChild<QLineEdit*>("TxtOld")->text();
      return result;
    });
    f.window.MenuEdit_ReplaceClick();
    QVERIFY(openAfterOk);
    QCOMPARE(patternAfterOk, QStringLiteral("^IMG|(a+)+$"));
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Warning);
    QVERIFY2(f.ui.messages[0].text.contains("U_REGEX_TIME_OUT"), qPrintable(f.ui.messages[0].text));
    QVERIFY(f.ui.messages[0].text.contains(QStringLiteral("没有修改任何文件名")));
    QCOMPARE(f.PlannedNames(), (QStringList{"IMG_1.jpg", QString::fromStdString(runaway.substr(3)), "IMG_2.jpg"}));
    // The busy pointer showed while it ran, and the status bar has its text back.
    QVERIFY(!f.ui.paints.empty());
    QVERIFY(f.ui.paints[0].busy);
    QCOMPARE(f.Status(), QStringLiteral(" 3 个文件"));
  }

  void insertDeleteItemOpensItsDialogOnceTheListHasEntries() {
    MainWindowFixture f;
    QVERIFY(!f.Open("MenuEdit")->actions().isEmpty());
    QVERIFY(!f.Item("MenuEdit_InsertDelete")->isEnabled());
    f.Add({"/p/IMG_0001.jpg"});
    f.Open("MenuEdit");
    QVERIFY(f.Item("MenuEdit_InsertDelete")->isEnabled());
    QString opened;
    f.ui.dialogs.push_back([&](QDialog& d) {
      opened = d.windowTitle();
      return int(QDialog::Rejected);
    });
    f.Item("MenuEdit_InsertDelete")->trigger();
    QCOMPARE(opened, QStringLiteral("插入或删除字符"));
  }

  void insertAndDeleteChangeThePlannedNamesOnOk() {
    MainWindowFixture f;
    f.Add({"/p/IMG_0001.jpg", "/p/照片.png", "/p/ab.txt"});
    f.window.findChild<QLabel*>("StatusPanel")->setText("untouched");
    f.ui.dialogs.push_back(InsertDelete("RBtnInsert", "_旅行", "", "0", "RBtnFromEnd"));
    f.window.MenuEdit_InsertDeleteClick();
    QCOMPARE(f.PlannedNames(), (QStringList{"IMG_0001_旅行.jpg", "照片_旅行.png", "ab_旅行.txt"}));
    QVERIFY(f.ui.messages.empty());

    // Deleting nine characters from the start empties the two shorter names.
    f.ui.dialogs.push_back(InsertDelete("RBtnDelete", "", "9", "0", "RBtnFromStart"));
    f.window.MenuEdit_InsertDeleteClick();
    QCOMPARE(f.PlannedNames(), (QStringList{"旅行.jpg", "照片_旅行.png", "ab_旅行.txt"}));
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].text,
             QStringLiteral("有 2 个文件的新名称为空、含有“/”等不能用于文件名的字符或太长，名称未改变。"));

    f.window.MenuEdit_InsertDeleteClick();  // cancelled
    QCOMPARE(f.PlannedNames(), (QStringList{"旅行.jpg", "照片_旅行.png", "ab_旅行.txt"}));
    QCOMPARE(f.Status(), QString("untouched"));
  }
};

QTEST_MAIN(RegexInsertDeleteCommandsTest)
#include "RegexInsertDeleteCommandsTest.moc"

#include <fcntl.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <ctime>
#include <filesystem>

#include "support/MainWindowFixture.h"
#include "support/PinnedTimeZone.h"

using namespace quenlo;

namespace {

constexpr time_t kTen = 1272680430;  // 2010-05-01 10:20:30 in CST-8

// A text file in the fixture's folder, modified at kTen plus offset seconds.
QString TextFile(MainWindowFixture& f, const std::string& name, time_t offset = 0) {
  const std::string path = f.dir.Touch("files/" + name, "text");
  const timespec times[2] = {{0, UTIME_OMIT}, {kTen + offset, 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) qFatal("utimensat %s", path.c_str());
  return QString::fromStdString(path);
}

// OK in the dialog with the modification time and the given placement.
std::function<int(QDialog&)> NameByModification(const char* placement = "RBtnReplace") {
  return [=](QDialog& d) {
    if (d.windowTitle() != QStringLiteral("日期时间命名")) return int(QDialog::Rejected);
    d.findChild<QRadioButton*>("RBtnModified")->setChecked(true);
    d.findChild<QRadioButton*>(placement)->setChecked(true);
    d.findChild<QPushButton*>("BtnOK")->click();
    return d.result();
  };
}

}  // namespace

class DateTimeCommandTest : public QObject {
  Q_OBJECT

  const PinnedTimeZone china_{"CST-8"};

 private slots:
  void theMenuItemNeedsEntriesAndOpensTheDialog() {
    MainWindowFixture f;
    f.Open("MenuEdit");
    QVERIFY(!f.Item("MenuEdit_DateTime")->isEnabled());
    f.Add({TextFile(f, "a.txt")});
    f.Open("MenuEdit");
    QVERIFY(f.Item("MenuEdit_DateTime")->isEnabled());
    f.ui.dialogs.push_back(NameByModification());
    f.Item("MenuEdit_DateTime")->trigger();
    QCOMPARE(f.Rows({2}), QStringList{"20100501_102030"});
    QCOMPARE(f.ui.unscripted, 0);
  }

  void okNamesTheEntriesAndTheListShowsThemAtOnce() {
    MainWindowFixture f;
    f.Add({TextFile(f, "b.txt"), TextFile(f, "a.txt", 3600), TextFile(f, "c.txt")});
    f.window.MenuEdit_DateTimeClick();  // cancelled: nothing changes
    QCOMPARE(f.Rows({2}), (QStringList{"b", "a", "c"}));
    QSignalSpy changes(f.List()->model(), &QAbstractItemModel::dataChanged);
    f.ui.dialogs.push_back(NameByModification("RBtnAfter"));
    f.window.MenuEdit_DateTimeClick();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(f.Rows({2}), (QStringList{"b20100501_102030", "a20100501_112030", "c20100501_102030"}));
    f.ui.dialogs.push_back(NameByModification());
    f.window.MenuEdit_DateTimeClick();
    QCOMPARE(f.Rows({2}), (QStringList{"20100501_102030", "20100501_112030", "20100501_102030_1"}));
    // Each OK tells where the times came from.
    QCOMPARE(f.ui.messages.size(), size_t(2));
    for (const auto& message : f.ui.messages) {
      QCOMPARE(message.icon, Interaction::Icon::Information);
      QCOMPARE(message.text, QStringLiteral("3 个按修改时间"));
    }
    QCOMPARE(f.Status(), QStringLiteral(" 3 个文件"));
  }

  // However many files cannot be read, one message tells where the times
  // came from and how many kept their names, and why.
  void filesWithoutATimeKeepTheirNamesAndAreCountedInOneMessage() {
    MainWindowFixture f;
    const std::string pipe = f.dir.Path("files/pipe.txt");
    f.Add({TextFile(f, "a.txt"), "/nowhere/x.txt", "/nowhere/y.jpg"});
    QVERIFY(::mkfifo(pipe.c_str(), 0600) == 0);
    f.Add({QString::fromStdString(pipe)});
    f.ui.dialogs.push_back(NameByModification());
    f.window.MenuEdit_DateTimeClick();
    QCOMPARE(f.Rows({2}), (QStringList{"20100501_102030", "x", "y", "pipe"}));
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(f.ui.messages[0].text,
             QStringLiteral("1 个按修改时间，3 个未改名\n有 3 个文件无法读取时间，名称未改变。"));

    // Names too long for the file system are told apart in the same message.
    f.window.List().EntryAt(0).NewName = std::string(250, 'n');
    f.ui.dialogs.push_back(NameByModification("RBtnBefore"));
    f.window.MenuEdit_DateTimeClick();
    QCOMPARE(f.ui.messages.size(), size_t(2));
    QCOMPARE(f.ui.messages[1].text,
             QStringLiteral("4 个未改名\n有 3 个文件无法读取时间，名称未改变。\n"
                            "有 1 个文件的新名称为空、含有“/”等不能用于文件名的字符或太长，名称未改变。"));
  }

  // The message after OK counts the entries by where their times came from:
  // the video's own, a phone's name, the modification time, none.
  void theMessageTellsWhereEachTimeCameFrom() {
    MainWindowFixture f;
    const std::string video = f.dir.MakeFolder("files") + "VID_0001.mp4";
    std::filesystem::copy_file(std::string(QUENLO_MEDIA_FIXTURES) + "/video.mp4", video);
    f.Add({QString::fromStdString(video), TextFile(f, "IMG_20240501_143012.txt"), TextFile(f, "notes.txt"),
           "/nowhere/x.jpg"});
    f.ui.dialogs.push_back([](QDialog& d) {
      d.findChild<QPushButton*>("BtnOK")->click();
      return d.result();
    });
    f.window.MenuEdit_DateTimeClick();
    QCOMPARE(f.Rows({2}), (QStringList{"20210615_163045", "20240501_143012", "20100501_102030", "x"}));
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages[0].text, QStringLiteral("1 个按拍摄时间，1 个按文件名中的时间，1 个按修改时间，1 个未改名\n"
                                                   "有 1 个文件无法读取时间，名称未改变。"));
  }

  // Reading takes no input, so the status bar is painted at once, with the
  // busy pointer, and gets its summary back at the end.
  void theStatusBarShowsHowFarTheReadingHasCome() {
    MainWindowFixture f;
    QStringList paths;
    for (int i = 0; i < 1500; ++i) paths << QString("/nowhere/%1.txt").arg(i);
    f.Add(paths);
    f.ui.dialogs.push_back(NameByModification());
    f.window.MenuEdit_DateTimeClick();
    QVERIFY(!f.ui.paints.empty());
    QCOMPARE(f.ui.paints[0].text, QStringLiteral(" 正在读取时间 0 / 1,500"));
    for (const auto& paint : f.ui.paints) QVERIFY(paint.busy);
    QCOMPARE(f.Status(), QStringLiteral(" 1500 个文件"));
    QVERIFY(!QGuiApplication::overrideCursor());
  }
};

QTEST_MAIN(DateTimeCommandTest)
#include "DateTimeCommandTest.moc"

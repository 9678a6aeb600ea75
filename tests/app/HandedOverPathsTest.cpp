/*
 * Tests the ways paths reach a shown main window: handed over at start through AddHandedOverPaths,
 * or dropped onto the file list as URLs. Folders expand to the files directly inside them. Refused
 * paths are gathered into one warning, which WatchingInteraction checks arrives only after the
 * window is visible. Further tests follow a non-UTF-8 name through display, a batch rename and an
 * undo byte for byte, check that other drop formats are refused silently, and check the icon sizes
 * the window carries.
 */
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "app/Startup.h"
#include "app/UFrmMain.h"
#include "support/ScriptedInteraction.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// "中文" in GBK: a name unpacked from an archive made on a Chinese Windows,
// which is no valid UTF-8.
const std::string kGbkName = "\xD6\xD0\xCE\xC4";

const QString kRefusedIntro = QStringLiteral("以下路径没有添加：");
const QString kMissing = QStringLiteral("（文件或文件夹不存在）");

// Answers like ScriptedInteraction and notes whether the window was already
// on screen when a message came.
struct WatchingInteraction : ScriptedInteraction {
  // Stays null until ShownWindow sets it, so a message arriving before then is recorded as not
  // shown.
  QWidget* window = nullptr;
  std::vector<bool> shownAtMessage;
  // Records visibility first, then delegates, so the scripted answers and the message log still
  // behave as in ScriptedInteraction.
  void Message(QWidget* owner, Icon icon, const QString& title, const QString& text) override {
    shownAtMessage.push_back(window && window->isVisible());
    ScriptedInteraction::Message(owner, icon, title, text);
  }
};

// A shown main window whose history lives in a fresh temporary folder.
struct ShownWindow {
  TestDir dir;
  WatchingInteraction ui;
  // Members are built in declaration order, so dir and ui already exist when the window is
  // constructed with them.
  TFrmMain window{ui, dir.Path()};

  ShownWindow() {
    // The pointer is set before show(), so every message is judged against this window's
    // visibility.
    ui.window = &window;
    window.show();
  }
  QTableView* List() { return window.findChild<QTableView*>("LvFiles"); }
  QString Status() { return window.findChild<QLabel*>("StatusPanel")->text(); }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    // Returns each entry's full old path in list order, which lets the tests compare order as well
    // as content.
    for (std::size_t i = 0; i < window.List().Count(); ++i) paths.push_back(window.List().EntryAt(i).OldFullPath());
    return paths;
  }

  // Drags data over the list and drops it there, as a file manager does.
  // Tells whether the list took the drag, and whether it took the drop as a
  // copy (a move would let the other side delete the files).
  std::pair<bool, bool> Drop(const QMimeData& data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
    // The drag events go to the viewport because that is the widget in a Qt item view that
    // receives drag and drop.
    QWidget* viewport = List()->viewport();
    const QPoint middle = viewport->rect().center();
    // The enter event is sent first; whether it was accepted tells if the list took the drag at
    // all.
    QDragEnterEvent enter(middle, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(middle, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // A drop counts only when it was accepted and its action was set to copy.
    return {enter.isAccepted(), drop.isAccepted() && drop.dropAction() == Qt::CopyAction};
  }
};

}  // namespace

class HandedOverPathsTest : public QObject {
  Q_OBJECT

 private slots:
  // The second argument is the base for relative names. The folder's hidden file and its subfolder
  // are skipped, the repeated path is added once, and the missing file is reported.
  void startPathsAddFilesAndFoldersAndReportTheMissingAfterTheWindowShows() {
    ShownWindow f;
    const std::string a = f.dir.Touch("a.txt");
    for (const char* name : {"photos/b.jpg", "photos/A.jpg", "photos/.hidden", "photos/sub/inner.jpg"})
      f.dir.Touch(name);
    f.window.AddHandedOverPaths({"photos", a, "missing.txt", a}, f.dir.Path());
    // The folder's files come in place of the folder, ahead of a.txt, so a.txt's repeat adds
    // nothing.
    QCOMPARE(f.Paths(), (std::vector<std::string>{f.dir.Path("photos/A.jpg"), f.dir.Path("photos/b.jpg"), a}));
    QCOMPARE(f.Status(), QStringLiteral(" 3 个文件"));
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(f.ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(f.ui.messages[0].text,
             kRefusedIntro + "\n" + QString::fromStdString(f.dir.Path("missing.txt")) + kMissing);
    // The single message was recorded while the window was already visible.
    QCOMPARE(f.ui.shownAtMessage, std::vector<bool>{true});
  }

  // Each row gives the number of missing paths, the number of lines below the intro and the
  // expected last line. Ten paths are all listed; at eleven or more only ten are listed, followed
  // by a count of the total, so 250 still gives 11 lines.
  void theMessageListsTenPathsThenHowManyInAll_data() {
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("lines");       // below the first line
    QTest::addColumn<QString>("ending");  // the last line
    QTest::newRow("none: no message") << 0 << 0 << QString();
    QTest::newRow("ten: all listed") << 10 << 10 << "/gone/9" + kMissing;
    QTest::newRow("eleven: ten and the count") << 11 << 11 << QStringLiteral("等 11 个");
    QTest::newRow("many") << 250 << 11 << QStringLiteral("等 250 个");
  }
  void theMessageListsTenPathsThenHowManyInAll() {
    QFETCH(int, missing);
    QFETCH(int, lines);
    QFETCH(QString, ending);
    ShownWindow f;
    std::vector<std::string> paths{f.dir.Touch("kept.txt")};
    for (int i = 0; i < missing; ++i) paths.push_back("/gone/" + std::to_string(i));
    // The missing paths are absolute, so the empty base path plays no part.
    f.window.AddHandedOverPaths(paths, {});
    QCOMPARE(f.window.List().Count(), 1u);
    if (missing == 0) {
      QVERIFY(f.ui.messages.empty());
      return;
    }
    QCOMPARE(f.ui.messages.size(), size_t(1));
    const QStringList text = f.ui.messages[0].text.split('\n');
    QCOMPARE(text.front(), kRefusedIntro);
    QCOMPARE(text.size() - 1, lines);
    // The first listed line is the first missing path, so the listing keeps the order in which the
    // paths were given.
    QCOMPARE(text[1], "/gone/0" + kMissing);
    QCOMPARE(text.back(), ending);
  }

  void aDropOfFilesAndFoldersAddsThemLikeStartPaths() {
    ShownWindow f;
    // The space in this name checks that the URL's escape is turned back into a path.
    const std::string a = f.dir.Touch("a b.txt");
    f.dir.Touch("photos/2.jpg");
    f.dir.Touch("photos/10.jpg");
    f.dir.Touch("files/" + kGbkName + ".txt");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)),
                  QUrl::fromLocalFile(QString::fromStdString(f.dir.Path("photos"))),
                  QUrl::fromLocalFile(QString::fromStdString(f.dir.Path("gone.txt")))});
    QCOMPARE(f.Drop(data), std::make_pair(true, true));
    // A name that is no valid UTF-8 comes as the bytes of its escapes.
    QMimeData gbk;
    // QUrl::fromLocalFile takes a QString, which cannot carry these bytes, so the URI list is
    // written by hand: toPercentEncoding("/") escapes everything except the slashes, and the
    // name's bytes are appended as escapes.
    gbk.setData("text/uri-list", "file://" + QByteArray::fromStdString(f.dir.Path("files/")).toPercentEncoding("/") +
                                     "%D6%D0%CE%C4.txt\r\n");
    QCOMPARE(f.Drop(gbk), std::make_pair(true, true));
    // The folder's files are expected with 10.jpg before 2.jpg, compared character by character.
    QCOMPARE(f.Paths(), (std::vector<std::string>{a, f.dir.Path("photos/10.jpg"), f.dir.Path("photos/2.jpg"),
                                                  f.dir.Path("files/" + kGbkName + ".txt")}));
    QCOMPARE(f.Status(), QStringLiteral(" 4 个文件"));
    // Only gone.txt was refused, and both drops together still produced one message.
    QCOMPARE(f.ui.messages.size(), size_t(1));
    QCOMPARE(f.ui.messages[0].text, kRefusedIntro + "\n" + QString::fromStdString(f.dir.Path("gone.txt")) + kMissing);
  }

  // A folder handed over that holds only subfolders (or only hidden files)
  // adds nothing: it is named in the one message, each path with its reason.
  void aFolderFromWhichNothingCouldBeAddedIsNamedWithWhy() {
    ShownWindow f;
    f.dir.Touch("歌手/專輯/01.flac");
    f.dir.Touch("dotfiles/.profile");
    f.dir.Touch("a.txt");
    // Since the message joins folder and name directly, the test's base path ends with a
    // separator. Paths are listed in the order given, each with its own reason.
    f.window.AddHandedOverPaths({"歌手", "gone", "dotfiles", "a.txt"}, f.dir.Path());
    QCOMPARE(f.Paths(), std::vector<std::string>{f.dir.Path("a.txt")});
    QCOMPARE(f.ui.messages.size(), size_t(1));
    const QString folder = QString::fromStdString(f.dir.Path());
    QCOMPARE(f.ui.messages[0].text, kRefusedIntro + "\n" + folder + QStringLiteral("歌手（没有可添加的文件）\n") +
                                        folder + "gone" + kMissing + "\n" + folder +
                                        QStringLiteral("dotfiles（没有可添加的文件）"));
  }

  // Each row must be refused already at drag enter. The move-only row stands for a drop that would
  // let the source delete the files.
  void aDropOfAnythingElseIsRefusedSilently_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("actions");
    QTest::newRow("plain text naming a file") << "text/plain" << QByteArray("/etc/hostname") << int(Qt::CopyAction);
    QTest::newRow("a web address") << "text/uri-list" << QByteArray("https://example.com/a.txt\r\n")
                                   << int(Qt::CopyAction);
    QTest::newRow("a file on another host")
        << "text/uri-list" << QByteArray("file://server/etc/hostname\r\n") << int(Qt::CopyAction);
    QTest::newRow("only comments") << "text/uri-list" << QByteArray("# file:///etc/hostname\r\n")
                                   << int(Qt::CopyAction);
    QTest::newRow("files that may only be moved")
        << "text/uri-list" << QByteArray("file:///etc/hostname\r\n") << int(Qt::MoveAction);
  }
  void aDropOfAnythingElseIsRefusedSilently() {
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(int, actions);
    ShownWindow f;
    QMimeData data;
    data.setData(format, bytes);
    // Neither the drag nor the drop is taken, so nothing is added and no message appears.
    QCOMPARE(f.Drop(data, Qt::DropActions(actions)), std::make_pair(false, false));
    QCOMPARE(f.window.List().Count(), 0u);
    QVERIFY(f.ui.messages.empty());
    // The status bar keeps its ready text because nothing happened.
    QCOMPARE(f.Status(), QStringLiteral(" 就绪..."));
  }

  // The whole road of a name that is no valid UTF-8: handed over, shown,
  // renamed by a run, and given back by the undo, byte for byte.
  void aNonUtf8NameIsRenamedAndUndoneByteForByte() {
    ShownWindow f;
    f.dir.Touch("files/" + kGbkName + ".txt", "content");
    f.window.AddHandedOverPaths({f.dir.Path("files")}, {});
    QCOMPARE(f.window.List().Count(), 1u);
    QCOMPARE(f.window.List().EntryAt(0).OldName, kGbkName);
    // Shown with replacement marks where its bytes make no character.
    const QString shown = f.List()->model()->index(0, 0).data().toString();
    QVERIFY(!shown.isEmpty());
    // Every character shown is a replacement mark, so none of the name's bytes was read as a
    // character.
    QCOMPARE(shown.count(QChar::ReplacementCharacter), shown.size());

    f.window.List().EntryAt(0).NewName = "renamed";
    f.window.RunBatchRename();
    // A renamed entry leaves the list once the run finishes.
    QCOMPARE(f.window.List().Count(), 0u);
    QCOMPARE(f.dir.Read("files/renamed.txt"), std::string("content"));

    // Answers yes to the undo question before the undo dialog opens.
    f.ui.answers.push_back(true);  // yes, undo
    f.ui.dialogs.push_back([](QDialog& d) {
      // setCurrentIndex does not emit activated, so the script emits it by hand to select the
      // first recorded run before pressing BtnReturn.
      auto* times = d.findChild<QComboBox*>("CmbFileNames");
      times->setCurrentIndex(0);
      emit times->activated(0);
      d.findChild<QPushButton*>("BtnReturn")->click();
      return int(QDialog::Rejected);
    });
    f.window.MenuExec_CancelClick();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(f.dir.Path("files")))
      names.push_back(entry.path().filename().string());
    QCOMPARE(names, std::vector<std::string>{kGbkName + ".txt"});
    QCOMPARE(f.dir.Read("files/" + kGbkName + ".txt"), std::string("content"));
  }

  void theWindowShowsTheProgramIconAtEverySize() {
    // Runs before the window is built, and the window's icon is checked against the sizes listed
    // below.
    IdentifyProgram(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    ShownWindow f;
    QList<QSize> sizes;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) sizes << QSize(side, side);
    QList<QSize> available = f.window.windowIcon().availableSizes();
    // availableSizes gives no promised order, so the sizes are sorted by width before comparing.
    std::sort(available.begin(), available.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(available, sizes);
    const QImage small = f.window.windowIcon().pixmap(16, 16).toImage();
    // The centre pixel at 16×16 is not fully transparent, so the smallest size actually has
    // something drawn.
    QVERIFY(qAlpha(small.pixel(8, 8)) > 0);
  }
};

QTEST_MAIN(HandedOverPathsTest)
#include "HandedOverPathsTest.moc"

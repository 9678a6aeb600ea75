#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <functional>

#include "dialogs/Interaction.h"
#include "dialogs/InterfaceLocale.h"
#include "support/TestDir.h"

using quenlo::Interaction;
using quenlo::QtInteraction;

namespace {

// Acts on the modal window that the code under test opens next. A window
// that act leaves open (a failed check returns from act early) is closed at a
// deadline and fails the test, which so fails instead of hanging.
void WhenModalOpens(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal);
    // Bound to the window: the timer goes with it when the window closes in time.
    QTimer::singleShot(10000, modal, [modal] {
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
      else
        modal->close();
      QFAIL("the modal window was left open");
    });
    act(modal);
  });
}

// Where Qt keeps the state of its file dialogs for every program of the user.
QString QtSettingsFile() { return QSettings(QSettings::UserScope, "QtProject").fileName(); }

// Saved file-dialog state unlike what the dialog sets: another last folder,
// detail columns of fixed widths, and the type column hidden by the user.
void SaveOtherFileDialogState(const QString& lastFolder) {
  QStandardItemModel columns(0, 4);
  QHeaderView header(Qt::Horizontal);
  header.setModel(&columns);
  header.setSectionResizeMode(QHeaderView::Interactive);
  header.resizeSection(0, 40);
  header.setSectionHidden(2, true);
  QSettings settings(QSettings::UserScope, "QtProject");
  settings.beginGroup("FileDialog");
  settings.setValue("lastVisited", QUrl::fromLocalFile(lastFolder).toString());
  settings.setValue("history", QStringList{QUrl::fromLocalFile(lastFolder).toString()});
  settings.setValue("sidebarWidth", 90);
  settings.setValue("treeViewHeader", header.saveState());
  settings.setValue("viewMode", "Detail");
}

// Sets a file's or folder's modification time, in seconds since 1970.
bool SetModified(const std::string& path, time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Each row of a file dialog's detail view, its columns joined by "|".
QStringList DetailRows(const QTreeView& details) {
  QStringList rows;
  const QAbstractItemModel* model = details.model();
  for (int r = 0; r < model->rowCount(details.rootIndex()); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(details.rootIndex()); ++c)
      cells << model->index(r, c, details.rootIndex()).data().toString();
    rows << cells.join('|');
  }
  rows.sort();
  return rows;
}

// Makes home the home folder while it lives, where the file dialogs open first.
class ScopedHome {
 public:
  explicit ScopedHome(const TestDir& home) : before_(qgetenv("HOME")) {
    qputenv("HOME", QByteArray::fromStdString(home.Path()));
  }
  ~ScopedHome() { qputenv("HOME", before_); }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  const QByteArray before_;
};

}  // namespace

class QtInteractionTest : public QObject {
  Q_OBJECT

  TestDir settings_;

 public:
  // Qt writes file sizes and dates in the system's locale: an English one,
  // so that any the program does not write itself shows up in English. Dates
  // are read in a fixed time zone.
  static void initMain() {
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("TZ", "UTC0");
  }

 private slots:
  // Qt's saved state of file dialogs lives in a folder of the test's own,
  // whatever home the test runs with; the default locale is the program's.
  void initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings_.Path()));
    QVERIFY(QtSettingsFile().startsWith(QString::fromStdString(settings_.Path())));
    quenlo::UseInterfaceLocale();
  }

  void questionHasYesAsDefaultAndAnswersByTheButton() {
    QtInteraction ui;
    QString seen;
    WhenModalOpens([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      seen = box->windowTitle() + "|" + box->text();
      QCOMPARE(box->icon(), QMessageBox::Warning);
      QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
      QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(ui.Ask(nullptr, "确认文件删除？", "<b>a</b>"));
    QCOMPARE(seen, QString("确认文件删除？|<b>a</b>"));

    WhenModalOpens([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    QVERIFY(!ui.Ask(nullptr, "t", "q"));
  }

  void messageShowsFileNamesAsPlainText() {
    QtInteraction ui;
    WhenModalOpens([](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QCOMPARE(box->textFormat(), Qt::PlainText);
      QCOMPARE(box->icon(), QMessageBox::Critical);
      box->button(QMessageBox::Ok)->click();
    });
    ui.Message(nullptr, Interaction::Icon::Critical, "提示", "<i>x</i>");
  }

  void fileDialogAcceptsSeveralFilesAndATypedMissingName() {
    TestDir dir;
    dir.Touch("a.txt");
    dir.Touch("b.txt");
    QtInteraction ui;
    WhenModalOpens([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      dialog->setDirectory(QString::fromStdString(dir.Path()));
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"a.txt\" \"b.txt\"");
      QMetaObject::invokeMethod(dialog, "accept");
    });
    const QStringList both = ui.PickFiles(nullptr);
    QCOMPARE(both, (QStringList{QString::fromStdString(dir.Path("a.txt")), QString::fromStdString(dir.Path("b.txt"))}));

    WhenModalOpens([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      dialog->setDirectory(QString::fromStdString(dir.Path()));
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText("missing.doc");
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QCOMPARE(ui.PickFiles(nullptr), QStringList{QString::fromStdString(dir.Path("missing.doc"))});

    WhenModalOpens([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    QVERIFY(ui.PickFiles(nullptr).isEmpty());
  }

  // A picked link stands for the file it leads to, through a chain of links
  // too, exactly as for paths handed over at start or dropped.
  void fileDialogHandsBackWhereALinkLeads() {
    TestDir dir;
    dir.Touch("real/target.txt");
    QVERIFY(::symlink("real/target.txt", dir.Path("first.txt").c_str()) == 0);
    QVERIFY(::symlink("first.txt", dir.Path("second.txt").c_str()) == 0);
    QtInteraction ui;
    WhenModalOpens([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      dialog->setDirectory(QString::fromStdString(dir.Path()));
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"second.txt\" \"first.txt\"");
      QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString target = QString::fromStdString(dir.Path("real/target.txt"));
    QCOMPARE(ui.PickFiles(nullptr), (QStringList{target, target}));
  }

  // The file dialog can be resized, its detail columns fit their content,
  // and it opens in the home folder, then in the folder last picked from;
  // on an empty home and over the state other file dialogs saved, of which
  // it keeps the columns the user hid.
  void fileDialogIsResizableAndRemembersItsFolder_data() {
    QTest::addColumn<bool>("otherState");
    QTest::newRow("empty home") << false;
    QTest::newRow("other saved state") << true;
  }
  void fileDialogIsResizableAndRemembersItsFolder() {
    QFETCH(bool, otherState);
    TestDir home;
    TestDir other;
    TestDir elsewhere;
    other.Touch("a.txt");
    QFile::remove(QtSettingsFile());
    if (otherState) SaveOtherFileDialogState(QString::fromStdString(elsewhere.Path()));
    const ScopedHome scopedHome(home);
    QtInteraction ui;
    QStringList opened;
    const auto pickIn = [&](const std::string& folder) {
      WhenModalOpens([&, folder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        opened << QDir(dialog->directory()).canonicalPath();
        QVERIFY(dialog->isSizeGripEnabled());
        QVERIFY(dialog->minimumSize() != dialog->maximumSize());
        QHeaderView* columns = dialog->findChild<QTreeView*>("treeView")->header();
        for (int column = 0; column < columns->count(); ++column)
          QCOMPARE(columns->sectionResizeMode(column), QHeaderView::ResizeToContents);
        QCOMPARE(columns->isSectionHidden(2), otherState);
        if (folder.empty()) return dialog->reject();
        dialog->setDirectory(QString::fromStdString(folder));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("a.txt");
        QMetaObject::invokeMethod(dialog, "accept");
      });
      return ui.PickFiles(nullptr);
    };
    QCOMPARE(pickIn(""), QStringList());
    QCOMPARE(pickIn(other.Path()), QStringList{QString::fromStdString(other.Path("a.txt"))});
    pickIn("");
    const auto canonical = [](const TestDir& d) { return QDir(QString::fromStdString(d.Path())).canonicalPath(); };
    QCOMPARE(opened, (QStringList{canonical(home), canonical(home), canonical(other)}));
  }

  // The folder picker opens where it is asked to (else in the home folder),
  // shows folders only, looks like the file-open dialog, and hands back the
  // folder chosen.
  void folderPickerOpensInTheStartFolderAndHandsBackTheChosenOne() {
    TestDir home;
    TestDir dir;
    dir.Touch("songs/a.flac");
    dir.MakeFolder("songs/專輯");
    const ScopedHome scopedHome(home);
    QtInteraction ui;
    QStringList opened;
    const auto pick = [&](const QString& start, const QString& choose) {
      WhenModalOpens([&, choose](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        opened << QDir(dialog->directory()).canonicalPath();
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
        QVERIFY(dialog->isSizeGripEnabled());
        QHeaderView* columns = dialog->findChild<QTreeView*>("treeView")->header();
        QCOMPARE(columns->sectionResizeMode(0), QHeaderView::ResizeToContents);
        if (choose.isEmpty()) return dialog->reject();
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(choose);
        QMetaObject::invokeMethod(dialog, "accept");
      });
      return ui.PickFolder(nullptr, start);
    };
    const QString songs = QString::fromStdString(dir.Path("songs"));
    QCOMPARE(pick(songs, QStringLiteral("專輯")), songs + QStringLiteral("/專輯"));
    QCOMPARE(pick(QString(), QString()), QString());
    const auto canonical = [](const TestDir& d, const char* name) {
      return QDir(QString::fromStdString(d.Path(name))).canonicalPath();
    };
    QCOMPARE(opened, (QStringList{canonical(dir, "songs"), canonical(home, "")}));
  }

  // Sizes, file types and dates are written in the interface's locale, not
  // in the system's (English) one; a folder shows no size.
  void fileDialogWritesSizesAndDatesInChinese() {
    TestDir dir;
    QVERIFY(SetModified(dir.Touch("a.txt", "0123456789ab\n"), 1797500760));  // 2026-12-17 09:46 UTC
    QVERIFY(SetModified(dir.MakeFolder("photos"), 1772734020));              // 2026-03-05 18:07 UTC
    QtInteraction ui;
    QStringList rows;
    WhenModalOpens([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      dialog->setDirectory(QString::fromStdString(dir.Path()));
      const auto* details = dialog->findChild<QTreeView*>("treeView");
      // The dialog reads the folder in the background.
      QTRY_COMPARE_WITH_TIMEOUT(DetailRows(*details).size(), 2, 10000);
      rows = DetailRows(*details);
      dialog->reject();
    });
    ui.PickFiles(nullptr);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], QStringLiteral("a.txt|13 字节|纯文本文档|2026/12/17 09:46"));
    QVERIFY2(rows[1].startsWith("photos||") && rows[1].endsWith("|2026/3/5 18:07"), qPrintable(rows[1]));
  }
};

QTEST_MAIN(QtInteractionTest)
#include "QtInteractionTest.moc"

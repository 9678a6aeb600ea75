#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include <unistd.h>

#include "Interaction.h"
#include "TestDir.h"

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

}  // namespace

class QtInteractionTest : public QObject {
  Q_OBJECT

 private slots:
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

  // The file dialog can be resized, its detail columns fit their content, and
  // it opens in the home folder, then in the folder last picked from.
  void fileDialogIsResizableAndRemembersItsFolder() {
    TestDir home;
    TestDir other;
    other.Touch("a.txt");
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.Path()));
    QtInteraction ui;
    QStringList opened;
    const auto pickIn = [&](const std::string& folder) {
      WhenModalOpens([&, folder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        opened << QDir(dialog->directory()).canonicalPath();
        QVERIFY(dialog->isSizeGripEnabled());
        QVERIFY(dialog->minimumSize() != dialog->maximumSize());
        auto* details = dialog->findChild<QTreeView*>("treeView");
        for (int column = 0; column < details->header()->count(); ++column)
          QCOMPARE(details->header()->sectionResizeMode(column), QHeaderView::ResizeToContents);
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
    qputenv("HOME", realHome);
    const auto canonical = [](const TestDir& d) { return QDir(QString::fromStdString(d.Path())).canonicalPath(); };
    QCOMPARE(opened, (QStringList{canonical(home), canonical(home), canonical(other)}));
  }
};

QTEST_MAIN(QtInteractionTest)
#include "QtInteractionTest.moc"

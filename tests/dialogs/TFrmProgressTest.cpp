#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <stdexcept>
#include <vector>

#include "dialogs/UFrmProgress.h"
#include "dialogs/WorkFeedback.h"
#include "support/DialogChecks.h"
#include "support/ProgressWindow.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

namespace {

Qt::CursorShape Pointer() {
  return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
}

// Stoppable work of a number of steps beside a status panel; it notes, at
// each step it tries, whether the progress window was up and the pointer.
struct StoppableFixture {
  ScriptedInteraction ui;
  QLabel panel{" 就绪..."};
  StatusProgress status{ui, panel, QStringLiteral("正在重命名"), [this] { panel.setText(" 6 个文件"); }};
  struct Tried {
    std::size_t step;
    bool windowUp;
    Qt::CursorShape pointer;
  };
  std::vector<Tried> tried;

  StoppableFixture() { ui.clock = ThirdOfASecondPerRead(); }

  bool Run(std::size_t steps, StatusProgress* panelProgress) {
    return RunStoppable(ui, nullptr, QStringLiteral("正在重命名"), panelProgress,
                        [&](const Progress& step, const StopRequest& stop) {
                          for (std::size_t done = 0; done < steps; ++done) {
                            step(done, steps);
                            if (stop()) return;
                            tried.push_back({done, QApplication::activeModalWidget() != nullptr, Pointer()});
                          }
                        });
  }
};

}  // namespace

class TFrmProgressTest : public QObject {
  Q_OBJECT

 private slots:
  void showsItsCaptionTheCountAndTheStopButton() {
    TFrmProgress window(QStringLiteral("正在撤消"));
    QCOMPARE(window.windowTitle(), QStringLiteral("正在撤消"));
    CheckPlaces(window);
    auto* stop = window.findChild<QPushButton*>("BtnStop");
    QCOMPARE(stop->text(), QStringLiteral("停止"));
    QVERIFY(stop->isDefault());
    QVERIFY(window.isModal());
    window.ShowProgress(12345, 50000);
    QCOMPARE(window.findChild<QLabel*>("LblDone")->text(), QStringLiteral("12,345 / 50,000"));
    const auto* bar = window.findChild<QProgressBar*>("PrgDone");
    QCOMPARE(bar->value(), bar->maximum() * 12345 / 50000);
    window.ShowProgress(0, 0);
    QCOMPARE(bar->value(), bar->maximum());
  }

  // The first second shows in the status panel alone and takes no input; then
  // the window, modal to the whole program, shows each step it takes input at,
  // with a pointer that says clicks are taken. Afterwards nothing of it stays
  // and the status panel has its usual text back.
  void theWindowTakesOverAfterASecond() {
    StoppableFixture f;
    QString shown;
    const WhenProgressWindowOpens person([&](TFrmProgress& window) {
      QCOMPARE(window.windowModality(), Qt::ApplicationModal);
      QVERIFY(window.isVisible());
      QCOMPARE(window.windowTitle(), QStringLiteral("正在重命名"));
      shown = window.findChild<QLabel*>("LblDone")->text();
    });
    QVERIFY(f.Run(6, &f.status));
    QVERIFY(person.Came());
    QCOMPARE(shown, QStringLiteral("3 / 6"));
    QCOMPARE(f.tried.size(), size_t(6));
    for (const auto& t : f.tried) {
      QCOMPARE(t.windowUp, t.step >= 3);
      QCOMPARE(t.pointer, t.step >= 3 ? Qt::BusyCursor : Qt::WaitCursor);
    }
    QCOMPARE(f.ui.paints.front().text, QStringLiteral(" 正在重命名 0 / 6"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(f.panel.text(), QStringLiteral(" 6 个文件"));
  }

  void workShorterThanASecondNeverOpensTheWindow() {
    StoppableFixture f;
    f.ui.clock = [] { return qint64(0); };
    QVERIFY(f.Run(6, &f.status));
    QCOMPARE(f.tried.size(), size_t(6));
    for (const auto& t : f.tried) QVERIFY(!t.windowUp);
    QCOMPARE(f.ui.paints.front().text, QStringLiteral(" 正在重命名 0 / 6"));
  }

  // 停止, Esc and the close box each end the work after the step it is on:
  // the step whose input brought the request is not tried. The window stays
  // until the work has ended, with its button spent.
  void stopEndsTheWorkAfterTheCurrentStep_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("stop button") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
  }
  void stopEndsTheWorkAfterTheCurrentStep() {
    QFETCH(int, way);
    StoppableFixture f;
    bool stayed = false;
    const WhenProgressWindowOpens person([&](TFrmProgress& window) {
      auto* stop = window.findChild<QPushButton*>("BtnStop");
      if (way == 0) QTest::mouseClick(stop, Qt::LeftButton);
      if (way == 1) QTest::keyClick(&window, Qt::Key_Escape);
      if (way == 2) window.close();
      stayed = window.isVisible() && !stop->isEnabled() && window.StopRequested();
    });
    QVERIFY(!f.Run(6, nullptr));
    QVERIFY(person.Came());
    QVERIFY(stayed);
    QCOMPARE(f.tried.size(), size_t(3));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  void failingWorkClosesTheWindowAndGivesBackThePointer() {
    StoppableFixture f;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunStoppable(f.ui, nullptr, QStringLiteral("正在撤消"), &f.status,
                                                              [&](const Progress& step, const StopRequest&) {
                                                                for (std::size_t done = 0; done < 5; ++done)
                                                                  step(done, 9);
                                                                QVERIFY(QApplication::activeModalWidget());
                                                                throw std::runtime_error("history file");
                                                              }));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(f.panel.text(), QStringLiteral(" 6 个文件"));
  }
};

QTEST_MAIN(TFrmProgressTest)
#include "TFrmProgressTest.moc"

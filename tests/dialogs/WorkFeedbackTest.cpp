#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <stdexcept>

#include "dialogs/WorkFeedback.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

namespace {

// A status panel and the progress that writes into it.
struct ProgressFixture {
  ScriptedInteraction ui;
  QLabel panel{" 就绪..."};
  int restored = 0;
  StatusProgress progress{ui, panel, QStringLiteral("正在重命名"), [this] {
                            ++restored;
                            panel.setText(" 3 个文件");
                          }};
};

bool Busy() {
  return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

}  // namespace

class WorkFeedbackTest : public QObject {
  Q_OBJECT

 private slots:
  // The first step shows at once; later ones at most every 100 ms, so a
  // hundred thousand steps in a moment paint only a few times.
  void stepsArePaintedAtOnceButRarely() {
    ProgressFixture f;
    QElapsedTimer clock;
    clock.start();
    f.progress.Run([](const Progress& step) {
      for (std::size_t done = 0; done < 100'000; ++done) step(done, 100'000);
    });
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!f.ui.paints.empty());
    QCOMPARE(f.ui.paints[0].text, QStringLiteral(" 正在重命名 0 / 100,000"));
    QVERIFY(std::ssize(f.ui.paints) <= 1 + elapsed / 100);
    for (const auto& paint : f.ui.paints) QVERIFY(paint.busy);
    QCOMPARE(f.restored, 1);
    QCOMPARE(f.panel.text(), QString(" 3 个文件"));
    QVERIFY(!Busy());
  }

  // Another piece of work shows its first step at once again.
  void eachRunStartsAfresh() {
    ProgressFixture f;
    for (int run = 0; run < 2; ++run) f.progress.Run([](const Progress& step) { step(1234567, 2000000); });
    QCOMPARE(f.ui.paints.size(), size_t(2));
    QCOMPARE(f.ui.paints[1].text, QStringLiteral(" 正在重命名 1,234,567 / 2,000,000"));
  }

  void workThatFailsStillGivesBackThePointerAndThePanel() {
    ProgressFixture f;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.progress.Run([](const Progress& step) {
      step(0, 1);
      throw std::runtime_error("history file");
    }));
    QCOMPARE(f.restored, 1);
    QVERIFY(!Busy());
  }

  void withoutProgressTheWorkIsOnlyBusy() {
    bool busy = false;
    bool handed = true;
    RunBusy(nullptr, [&](const Progress& step) {
      busy = Busy();
      handed = bool(step);
    });
    QVERIFY(busy);
    QVERIFY(!handed);
    QVERIFY(!Busy());
  }
};

QTEST_MAIN(WorkFeedbackTest)
#include "WorkFeedbackTest.moc"

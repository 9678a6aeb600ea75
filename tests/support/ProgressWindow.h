#pragma once

#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialogs/UFrmProgress.h"

// A clock for ScriptedInteraction that moves 333 ms at every read. Stoppable
// work reads it once at its start and once per step, so it has run 999 ms
// before step 2, when its progress window must not open yet, and 1,332 ms
// before step 3, when it opens and from when it takes input at every step.
inline std::function<qint64()> ThirdOfASecondPerRead() {
  return [t = qint64(0)]() mutable { return t += 333; };
}

// Acts on the progress window the first time long work takes its input. Work
// takes none before that window opens, so the act comes only then. Nothing
// waits for it, and it is dropped with this object: a window that never opens
// fails the check of Came() instead of hanging the test or acting later.
class WhenProgressWindowOpens {
 public:
  explicit WhenProgressWindowOpens(std::function<void(quenlo::TFrmProgress&)> act) {
    QTimer::singleShot(0, &scope_, [this, act = std::move(act)] {
      auto* window = qobject_cast<quenlo::TFrmProgress*>(QApplication::activeModalWidget());
      QVERIFY(window);
      came_ = true;
      act(*window);
    });
  }
  bool Came() const { return came_; }

 private:
  QObject scope_;
  bool came_ = false;
};

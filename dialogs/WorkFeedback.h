#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstddef>
#include <functional>

#include "core/util/Progress.h"

class QLabel;

namespace quenlo {

class Interaction;

// A number with its thousands grouped, as the interface writes numbers:
// "12,345".
QString Grouped(std::size_t number);

// Shows the busy mouse pointer while it lives, however the work ends.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Shows in a status panel how far a long piece of work on the window's thread
// has come: " 正在重命名 12,345 / 100,000". The work takes no input meanwhile,
// so the panel is painted at once rather than through the event loop.
class StatusProgress {
 public:
  // doing: what the work does ("正在重命名"); restore gives the panel its
  // usual text back.
  StatusProgress(Interaction& ui, QLabel& panel, QString doing, std::function<void()> restore);

  // Runs work with the busy pointer, handing it Step for its steps; the
  // panel gets its usual text back when work ends, also by an error.
  void Run(const std::function<void(const Progress&)>& work);

  // Before each step of the work: shows the first step at once and later
  // ones at most every 100 ms, so that painting costs the work next to nothing.
  void Step(std::size_t done, std::size_t total);

 private:
  Interaction& ui_;
  QLabel& panel_;
  const QString doing_;
  const std::function<void()> restore_;
  QElapsedTimer sinceShown_;
};

// Runs work with the busy pointer, through progress when there is one.
void RunBusy(StatusProgress* progress, const std::function<void(const Progress&)>& work);

}  // namespace quenlo

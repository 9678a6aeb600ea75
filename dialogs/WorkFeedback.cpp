/*
 * Gives long work on the window's thread its feedback. StatusProgress::Run holds a BusyCursor,
 * which sets the wait pointer while it lives, and hands the work a callback that goes through
 * Step, which paints the panel. A local guard gives the panel its usual text back however work
 * ends.
 */
#include "dialogs/WorkFeedback.h"

#include <QGuiApplication>
#include <QLabel>

#include "dialogs/Interaction.h"
#include "dialogs/InterfaceLocale.h"

namespace quenlo {

namespace {

constexpr qint64 kRepaintEveryMs = 100;

}  // namespace

QString Grouped(std::size_t number) { return InterfaceLocale().toString(static_cast<qulonglong>(number)); }

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

StatusProgress::StatusProgress(Interaction& ui, QLabel& panel, QString doing, std::function<void()> restore)
    : ui_(ui), panel_(panel), doing_(std::move(doing)), restore_(std::move(restore)) {}

void StatusProgress::Step(std::size_t done, std::size_t total) {
  // The timer is invalid before a run's first step, so that step always paints; steps at 0, 40 and
  // 130 ms paint at 0 and 130.
  if (sinceShown_.isValid() && sinceShown_.elapsed() < kRepaintEveryMs) return;
  sinceShown_.start();
  panel_.setText(QStringLiteral(" %1 %2 / %3").arg(doing_, Grouped(done), Grouped(total)));
  ui_.Repaint(panel_);
}

void StatusProgress::Run(const std::function<void(const Progress&)>& work) {
  const BusyCursor busy;
  struct Restore {
    StatusProgress& progress;
    // Declared after busy, so the panel text comes back before the pointer does.
    ~Restore() { progress.restore_(); }
  } restore{*this};
  sinceShown_.invalidate();
  work([this](std::size_t done, std::size_t total) { Step(done, total); });
}

void RunBusy(StatusProgress* progress, const std::function<void(const Progress&)>& work) {
  if (progress) return progress->Run(work);
  const BusyCursor busy;
  work({});
}

}  // namespace quenlo

#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <functional>

#include "core/util/Progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quenlo {

class Interaction;
class StatusProgress;

// The window of long work that a person may stop: its caption says what the
// work does ("正在重命名"), a bar and "12,345 / 50,000" how far it has come.
// 停止, Esc and the close box ask the work to stop; the window itself stays
// until its owner closes it when the work has ended.
class TFrmProgress : public QDialog {
  Q_OBJECT

 public:
  TFrmProgress(const QString& caption, QWidget* parent = nullptr);

  void ShowProgress(std::size_t done, std::size_t total);
  bool StopRequested() const { return stopRequested_; }

 public slots:
  void BtnStopClick();
  void reject() override;

 private:
  QProgressBar* PrgDone;
  QLabel* LblDone;
  QPushButton* BtnStop;
  bool stopRequested_ = false;
};

// Work told of its steps and asked between two of them whether to stop.
using StoppableWork = std::function<void(const Progress&, const StopRequest&)>;

// Runs work that a person may stop, with the busy pointer. The work shows its
// progress in status, when there is one; once it has run for a second, a
// TFrmProgress over owner, modal to the whole program, shows it too, and the
// work takes that window's input between two steps, at most every 50 ms, so
// that 停止 ends it after the step it is on. The clock is ui's: read once at
// the start and once per step. Returns false when the work was stopped.
bool RunStoppable(Interaction& ui, QWidget* owner, const QString& caption, StatusProgress* status,
                  const StoppableWork& work);

// Runs work on a thread of its own, so that a step that takes a while (a
// file that holds up its reader) keeps no window from being painted, while
// this thread shows its progress and offers 停止 as RunStoppable does. work
// must touch no widget; an error that escapes it is thrown here once it
// ended. Returns false when the work was stopped.
bool RunStoppableApart(Interaction& ui, QWidget* owner, const QString& caption, StatusProgress* status,
                       const StoppableWork& work);

}  // namespace quenlo

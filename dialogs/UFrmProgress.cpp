#include "dialogs/UFrmProgress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"
#include "dialogs/WorkFeedback.h"

namespace quenlo {

namespace {

constexpr qint64 kWindowAfterMs = 1000;
constexpr qint64 kInputEveryMs = 50;
constexpr int kBarSteps = 1000;
// How often the thread that waits for work on another looks at its progress.
constexpr std::chrono::milliseconds kLookEvery(20);

// Keeps all input but the progress window's from the program while it lives.
// Qt holds the mouse and the keys off the windows that a modal one blocks,
// but it matches shortcuts (the window's keys, menu mnemonics) against the
// active window, which stays the work's own until the window manager has
// activated the progress window; a command started so would change what the
// work is changing.
class InputOnlyTo : public QObject {
 public:
  explicit InputOnlyTo(QWidget& window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
  ~InputOnlyTo() override { QCoreApplication::instance()->removeEventFilter(this); }
  InputOnlyTo(const InputOnlyTo&) = delete;
  InputOnlyTo& operator=(const InputOnlyTo&) = delete;

  bool eventFilter(QObject* receiver, QEvent* event) override { return IsInput(event->type()) && !Inside(receiver); }

 private:
  static bool IsInput(QEvent::Type type) {
    switch (type) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::InputMethod:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TabletPress:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: return true;
      default: return false;
    }
  }
  // Input reaches a widget through its top-level window's QWindow first.
  bool Inside(QObject* receiver) const {
    if (const auto* window = qobject_cast<QWindow*>(receiver)) return window == window_.windowHandle();
    for (const QObject* o = receiver; o; o = o->parent())
      if (o == &window_) return true;
    return false;
  }

  QWidget& window_;
};

// The steps of stoppable work: told in the status panel, and after a second
// in a progress window too, whose input the work takes between two steps. Until
// that window opens the work takes no input at all, as every command.
class StoppableSteps {
 public:
  StoppableSteps(Interaction& ui, QWidget* owner, const QString& caption)
      : ui_(ui), owner_(owner), caption_(caption), started_(ui.SteadyClockMs()) {}

  ~StoppableSteps() {
    if (!window_) return;
    window_->hide();
    QGuiApplication::restoreOverrideCursor();
  }

  StoppableSteps(const StoppableSteps&) = delete;
  StoppableSteps& operator=(const StoppableSteps&) = delete;

  void Step(std::size_t done, std::size_t total, const Progress& status) {
    const qint64 now = ui_.SteadyClockMs();
    if (window_ && now - lastInput_ < kInputEveryMs) return;
    // The status bar goes on behind the window, so that it never shows an old count.
    if (status) status(done, total);
    if (!window_ && now - started_ < kWindowAfterMs) return;
    if (!window_) Open();
    lastInput_ = now;
    window_->ShowProgress(done, total);
    // Only the window's input gets through, so the work's own windows stay as
    // they are until it ends; they may be painted meanwhile.
    QCoreApplication::processEvents();
  }

  // Asked by the work between two steps; remembers a yes.
  bool Stop() {
    stopped_ = stopped_ || (window_ && window_->StopRequested());
    return stopped_;
  }
  bool Stopped() const { return stopped_; }

 private:
  void Open() {
    window_ = std::make_unique<TFrmProgress>(caption_, owner_);
    gate_ = std::make_unique<InputOnlyTo>(*window_);
    // The pointer shows that the program works but the window takes clicks.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    window_->show();
  }

  Interaction& ui_;
  QWidget* const owner_;
  const QString caption_;
  const qint64 started_;
  qint64 lastInput_ = 0;
  std::unique_ptr<TFrmProgress> window_;
  std::unique_ptr<InputOnlyTo> gate_;
  bool stopped_ = false;
};

}  // namespace

TFrmProgress::TFrmProgress(const QString& caption, QWidget* parent) : QDialog(parent) {
  SetUpDialogFrame(*this, caption);
  PrgDone = NamedControl<QProgressBar>(this, "PrgDone");
  PrgDone->setRange(0, kBarSteps);
  PrgDone->setValue(0);
  PrgDone->setTextVisible(false);
  PrgDone->setAccessibleName(caption);
  LblDone = NamedControl<QLabel>(this, "LblDone");
  LblDone->setAlignment(Qt::AlignCenter);
  BtnStop = NamedControl<QPushButton>(this, "BtnStop", QStringLiteral("停止"));
  BtnStop->setDefault(true);
  connect(BtnStop, &QPushButton::clicked, this, &TFrmProgress::BtnStopClick);
  PlaceControls(*this, {360, 105},
                {{PrgDone, {16, 16, 328, 20}}, {LblDone, {16, 44, 328, 17}}, {BtnStop, {142, 68, 75, 25}}});
}

void TFrmProgress::ShowProgress(std::size_t done, std::size_t total) {
  PrgDone->setValue(total == 0 ? kBarSteps : static_cast<int>(done * kBarSteps / total));
  LblDone->setText(QStringLiteral("%1 / %2").arg(Grouped(done), Grouped(total)));
}

// The work ends after the step it is on; the button is spent until then.
void TFrmProgress::BtnStopClick() {
  stopRequested_ = true;
  BtnStop->setEnabled(false);
}

// Esc and the close box ask to stop, like the button; the window stays until
// the work ends.
void TFrmProgress::reject() { BtnStopClick(); }

bool RunStoppable(Interaction& ui, QWidget* owner, const QString& caption, StatusProgress* status,
                  const StoppableWork& work) {
  bool stopped = false;
  RunBusy(status, [&](const Progress& statusStep) {
    StoppableSteps steps(ui, owner, caption);
    work([&](std::size_t done, std::size_t total) { steps.Step(done, total, statusStep); },
         [&] { return steps.Stop(); });
    stopped = steps.Stopped();
  });
  return !stopped;
}

bool RunStoppableApart(Interaction& ui, QWidget* owner, const QString& caption, StatusProgress* status,
                       const StoppableWork& work) {
  return RunStoppable(ui, owner, caption, status, [&](const Progress& step, const StopRequest& stop) {
    std::atomic<std::size_t> done = 0, total = 0;
    std::atomic<bool> stopAsked = false;
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::exception_ptr error;
    std::thread worker([&] {
      try {
        work(
            [&](std::size_t d, std::size_t t) {
              total = t;
              done = d;
            },
            [&] { return stopAsked.load(); });
      } catch (...) {
        error = std::current_exception();  // thrown again on the waiting thread
      }
      const std::lock_guard lock(mutex);
      finished = true;
      ended.notify_one();
    });
    for (;;) {
      {
        std::unique_lock lock(mutex);
        if (ended.wait_for(lock, kLookEvery, [&] { return finished; })) break;
      }
      step(done, total);
      if (stop()) stopAsked = true;
    }
    worker.join();
    if (error) std::rethrow_exception(error);
  });
}

}  // namespace quenlo

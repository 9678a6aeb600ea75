#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

#include "core/run/BatchRename.h"
#include "dialogs/Interaction.h"
#include "dialogs/UFrmProgress.h"
#include "dialogs/WorkFeedback.h"
#include "support/TestDir.h"

namespace {

constexpr int kFiles = 100'000;

// The window's progress minus the painting.
class NoPainting : public quenlo::QtInteraction {
 public:
  void Repaint(QWidget&) override {}
};

// A list of kFiles fresh files, each planned to get ".new" added.
struct RunSetup {
  std::unique_ptr<TestDir> dir = std::make_unique<TestDir>();
  std::string app = dir->MakeFolder("app");
  quenlo::RenameList list;

  RunSetup() {
    dir->MakeFolder("files");
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
      paths.push_back(dir->Path("files/IMG_" + std::to_string(i) + ".jpg"));
      ::close(::open(paths.back().c_str(), O_CREAT | O_WRONLY, 0644));
    }
    list.AddFiles(paths);
    for (std::size_t i = 0; i < list.Count(); ++i) list.EntryAt(i).NewExt += ".new";
  }
};

// The process's processor time, user and system, in milliseconds: on a busy
// machine it varies far less than the time on the clock.
double ProcessorMs() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs the batch run of kFiles files once without progress and once through
// withProgress, in turns on fresh files, so that both meet the disk alike. The
// counters give each side's best time on the clock and in the processor, and
// the overhead of the best with progress over the best without.
using RunWithProgress = std::function<void(quenlo::RenameList& list, const std::string& app, std::time_t now)>;
void CompareWithPlainRun(benchmark::State& state, const RunWithProgress& withProgress) {
  double without = 1e9, with = 1e9, withoutCpu = 1e9, withCpu = 1e9;
  int turn = 0;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const bool withSide = (side + turn) % 2 == 1;
      state.PauseTiming();
      RunSetup setup;
      QElapsedTimer clock;
      const double cpuStart = ProcessorMs();
      clock.start();
      if (withSide)
        withProgress(setup.list, setup.app, 1273000000 + turn);
      else
        quenlo::BatchRenameFiles(setup.list, setup.app, 1273000000 + turn);
      const double ms = clock.nsecsElapsed() / 1e6;
      const double cpuMs = ProcessorMs() - cpuStart;
      (withSide ? with : without) = std::min(withSide ? with : without, ms);
      (withSide ? withCpu : withoutCpu) = std::min(withSide ? withCpu : withoutCpu, cpuMs);
      if (setup.list.Count() != 0) state.SkipWithError("entries failed");
      state.ResumeTiming();
    }
    ++turn;
  }
  state.counters["without_ms"] = without;
  state.counters["with_ms"] = with;
  state.counters["overhead_pct"] = (with - without) / without * 100;
  state.counters["cpu_overhead_pct"] = (withCpu - withoutCpu) / withoutCpu * 100;
}

// The window's progress in the status bar.
void BM_BatchRunWithAndWithoutProgress(benchmark::State& state) {
  NoPainting ui;
  QLabel panel;
  quenlo::StatusProgress progress(ui, panel, QStringLiteral("正在重命名"), [] {});
  CompareWithPlainRun(state, [&](quenlo::RenameList& list, const std::string& app, std::time_t now) {
    progress.Run([&](const quenlo::Progress& step) { quenlo::BatchRenameFiles(list, app, now, step); });
  });
}
BENCHMARK(BM_BatchRunWithAndWithoutProgress)->Iterations(6)->Unit(benchmark::kMillisecond);

// The program's clock, one second ahead after its first read: stoppable
// work opens its progress window at its first step.
class WindowAtOnce : public quenlo::QtInteraction {
 public:
  qint64 SteadyClockMs() override { return QtInteraction::SteadyClockMs() + (read_++ > 0 ? 1000 : 0); }

 private:
  long read_ = 0;
};

// The progress window, up from the first file, painted and taking input as in
// the program.
void BM_BatchRunWithAndWithoutProgressWindow(benchmark::State& state) {
  QWidget owner;
  CompareWithPlainRun(state, [&](quenlo::RenameList& list, const std::string& app, std::time_t now) {
    WindowAtOnce ui;
    quenlo::RunStoppable(ui, &owner, QStringLiteral("正在重命名"), nullptr,
                         [&](const quenlo::Progress& step, const quenlo::StopRequest& stop) {
                           quenlo::BatchRenameFiles(list, app, now, step, quenlo::kHistoryLockWait, stop);
                         });
  });
}
BENCHMARK(BM_BatchRunWithAndWithoutProgressWindow)->Iterations(6)->Unit(benchmark::kMillisecond);

// One step of the window's progress between two paints: what it adds to
// every file of a run.
void BM_ProgressStep(benchmark::State& state) {
  NoPainting ui;
  QLabel panel;
  quenlo::StatusProgress progress(ui, panel, QStringLiteral("正在重命名"), [] {});
  progress.Run([&](const quenlo::Progress& step) {
    std::size_t done = 0;
    for (auto _ : state) step(done++, kFiles);
  });
}
BENCHMARK(BM_ProgressStep);

// One step of a run under the progress window: the clock, and every 50 ms
// the count, the bar and the window's input; what the window adds to every
// file of a long run.
void BM_ProgressWindowStep(benchmark::State& state) {
  WindowAtOnce ui;
  QWidget owner;
  quenlo::RunStoppable(ui, &owner, QStringLiteral("正在重命名"), nullptr,
                       [&](const quenlo::Progress& step, const quenlo::StopRequest& stop) {
                         std::size_t done = 0;
                         for (auto _ : state) {
                           step(done++, kFiles);
                           benchmark::DoNotOptimize(stop());
                         }
                       });
}
BENCHMARK(BM_ProgressWindowStep);

}  // namespace

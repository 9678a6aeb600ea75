#include <QElapsedTimer>
#include <QLabel>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "BatchRename.h"
#include "Interaction.h"
#include "TestDir.h"
#include "WorkFeedback.h"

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

// The batch run of kFiles files with and without the window's progress, in
// turns on fresh files, so that both meet the disk alike. The counters give
// each side's best time and the overhead of the best with progress over the
// best without.
void BM_BatchRunWithAndWithoutProgress(benchmark::State& state) {
  NoPainting ui;
  QLabel panel;
  quenlo::StatusProgress progress(ui, panel, QStringLiteral("正在重命名"), [] {});
  double without = 1e9, with = 1e9;
  int turn = 0;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const bool withProgress = (side + turn) % 2 == 1;
      state.PauseTiming();
      RunSetup setup;
      QElapsedTimer clock;
      clock.start();
      if (withProgress)
        progress.Run([&](const quenlo::Progress& step) {
          quenlo::BatchRenameFiles(setup.list, setup.app, 1273000000 + turn, step);
        });
      else
        quenlo::BatchRenameFiles(setup.list, setup.app, 1273000000 + turn);
      const double ms = clock.nsecsElapsed() / 1e6;
      (withProgress ? with : without) = std::min(withProgress ? with : without, ms);
      if (setup.list.Count() != 0) state.SkipWithError("entries failed");
      state.ResumeTiming();
    }
    ++turn;
  }
  state.counters["without_ms"] = without;
  state.counters["with_ms"] = with;
  state.counters["overhead_pct"] = (with - without) / without * 100;
}
BENCHMARK(BM_BatchRunWithAndWithoutProgress)->Iterations(6)->Unit(benchmark::kMillisecond);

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

}  // namespace

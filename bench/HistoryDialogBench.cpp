#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QComboBox>
#include <string>

#include "core/history/History.h"
#include "dialogs/Interaction.h"
#include "dialogs/UFrmHistory.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

constexpr int kLines = 200'000;
constexpr std::time_t kFirstRun = 1273000000;

// A program folder whose index names kLines logs, one a second, each of which
// exists (the index keeps no other lines).
struct LongIndex {
  TestDir dir;
  std::string app = dir.MakeFolder("app");
  LongIndex() {
    dir.MakeFolder("app/history");
    std::string index;
    for (int i = 0; i < kLines; ++i) {
      const std::string log = HistoryLogPath(app, HistoryStamp(kFirstRun + i));
      ::close(::open(log.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
      (index += log) += "\r\n";
    }
    dir.Touch("app/his.bin", index);
  }
};

// A program folder with one registered log of kLines lines.
struct LongLog {
  TestDir dir;
  std::string app = dir.MakeFolder("app");
  std::string stamp = HistoryStamp(kFirstRun);
  LongLog() {
    std::string log;
    for (int i = 0; i < kLines; ++i)
      (log += FormatHistoryLine({"/home/user/Pictures/2023/IMG_" + std::to_string(i) + ".JPG",
                                 "trip_" + std::to_string(i) + ".jpg"})) += "\r\n";
    dir.Touch("app/history/" + stamp + ".txt", log);
    dir.Touch("app/his.bin", HistoryLogPath(app, stamp) + "\r\n");
  }
};

// Opening the undo dialog: reading the index, a look at every log it names,
// and the time list.
void BM_UndoDialogOpenWith200kIndexLines(benchmark::State& state) {
  const LongIndex history;
  QtInteraction ui;
  int offered = 0;
  for (auto _ : state) {
    TFrmHistory dialog(ui, history.app);
    offered = dialog.findChild<QComboBox*>("CmbFileNames")->count();
  }
  state.counters["times_offered"] = offered;
}
BENCHMARK(BM_UndoDialogOpenWith200kIndexLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// The share of the core in the opening above.
void BM_ListHistoryLogsOf200kIndexLines(benchmark::State& state) {
  const LongIndex history;
  std::size_t offered = 0;
  for (auto _ : state) offered = ListHistoryLogs(history.app).size();
  state.counters["times_offered"] = double(offered);
}
BENCHMARK(BM_ListHistoryLogsOf200kIndexLines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadHistoryLogOf200kLines(benchmark::State& state) {
  const LongLog history;
  std::size_t lines = 0;
  for (auto _ : state) lines = ReadHistoryLog(history.app, history.stamp).size();
  state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ReadHistoryLogOf200kLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// Choosing a time of a 200,000-line log in the dialog: reading it and showing
// its rows.
void BM_UndoDialogChoiceOf200kLineLog(benchmark::State& state) {
  const LongLog history;
  QtInteraction ui;
  TFrmHistory dialog(ui, history.app);
  auto* combo = dialog.findChild<QComboBox*>("CmbFileNames");
  combo->setCurrentIndex(0);
  for (auto _ : state) dialog.CmbFileNamesChange();
}
BENCHMARK(BM_UndoDialogChoiceOf200kLineLog)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "Interaction.h"
#include "RenameListModel.h"
#include "UFrmMain.h"

namespace {

// The main window's list after one bulk change of a million entries: the model
// reset plus the view's layout and paint of its visible rows.
void BM_ViewRefreshAtMillionRows(benchmark::State& state) {
  quenlo::QtInteraction ui;
  quenlo::TFrmMain window(ui, "/tmp/");
  window.resize(1200, 800);
  window.show();
  window.List().AddFiles(TypicalPaths(1'000'000, 1000));
  auto* view = window.findChild<QTableView*>("LvFiles");
  auto* model = static_cast<quenlo::RenameListModel*>(view->model());
  for (auto _ : state) {
    model->BeginReshape();
    model->EndReshape();
    view->doItemsLayout();
    view->viewport()->repaint();
  }
  state.counters["rows"] = double(view->model()->rowCount());
}
BENCHMARK(BM_ViewRefreshAtMillionRows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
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

// Chooses the first extension in the filter dialog and presses OK.
struct FilterFirstExtension : quenlo::QtInteraction {
  int Run(QDialog& dialog) override {
    dialog.show();
    dialog.findChild<QComboBox*>("CmbExts")->setCurrentIndex(1);
    dialog.findChild<QPushButton*>("BtnOK")->click();
    return dialog.result();
  }
};

// A main window showing a million scrambled entries of mixed names.
template <class Ui>
struct MixedWindow {
  Ui ui;
  quenlo::TFrmMain window{ui, "/tmp/"};
  QTableView* view = window.findChild<QTableView*>("LvFiles");
  quenlo::RenameListModel* model = static_cast<quenlo::RenameListModel*>(view->model());

  MixedWindow() {
    window.resize(1200, 800);
    window.show();
    Refill();
  }
  void Refill() {
    model->BeginReshape();
    window.List().Clear();
    window.List().AddFiles(MixedPaths(1'000'000));
    model->EndReshape();
  }
  void Paint() {
    view->doItemsLayout();
    view->viewport()->repaint();
  }
};

// A header click on a scrambled million entries: the sort and the view's refresh.
void BM_ColumnClickAtMillionRows(benchmark::State& state) {
  MixedWindow<quenlo::QtInteraction> w;
  for (auto _ : state) {
    w.window.LvFilesColumnClick(0);
    w.Paint();
    state.PauseTiming();
    w.Refill();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ColumnClickAtMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The filter command on a million entries: distinct extensions, the dialog,
// keeping one extension in eight, and the view's refresh.
void BM_FilterAtMillionRows(benchmark::State& state) {
  MixedWindow<FilterFirstExtension> w;
  int kept = 0;
  for (auto _ : state) {
    w.window.MenuFile_FilterClick();
    w.Paint();
    state.PauseTiming();
    kept = w.model->rowCount();
    w.Refill();
    state.ResumeTiming();
  }
  state.counters["rows_kept"] = kept;
}
BENCHMARK(BM_FilterAtMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

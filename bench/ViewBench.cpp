#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTableView>

#include "app/RenameListModel.h"
#include "app/UFrmMain.h"
#include "bench/BenchData.h"
#include "dialogs/Interaction.h"

namespace {

// A shown main window whose list holds a million entries, put in as one
// change of the view.
struct MillionRowWindow {
  MillionRowWindow(quenlo::Interaction& ui, std::vector<std::string> paths)
      : window(ui, "/tmp/"), paths_(std::move(paths)) {
    window.resize(1200, 800);
    window.show();
    view = window.findChild<QTableView*>("LvFiles");
    model = static_cast<quenlo::RenameListModel*>(view->model());
    Refill();
  }
  void Refill() {
    model->BeginReshape();
    window.List().Clear();
    window.List().AddFiles(paths_);
    model->EndReshape();
  }
  void Paint() {
    view->doItemsLayout();
    view->viewport()->repaint();
  }

  quenlo::TFrmMain window;
  QTableView* view;
  quenlo::RenameListModel* model;

 private:
  std::vector<std::string> paths_;
};

// The main window's list after one bulk change of a million entries: the model
// reset plus the view's layout and paint of its visible rows.
void BM_ViewRefreshAtMillionRows(benchmark::State& state) {
  quenlo::QtInteraction ui;
  MillionRowWindow shown(ui, TypicalPaths(1'000'000, 1000));
  for (auto _ : state) {
    shown.model->BeginReshape();
    shown.model->EndReshape();
    shown.Paint();
  }
  state.counters["rows"] = double(shown.model->rowCount());
}
BENCHMARK(BM_ViewRefreshAtMillionRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// Confirms every dialog with its defaults at once.
class PressOk : public quenlo::QtInteraction {
 public:
  int Run(QDialog& dialog) override {
    dialog.findChild<QPushButton*>("BtnOK")->click();
    return dialog.result();
  }
};

// The numbering command on a million rows: its dialog, the rule, and the view's
// refresh and paint. The view must learn of the new names as one change, not
// one per row; the counter says how many it got per command.
void BM_ViewRefreshAfterNumbering(benchmark::State& state) {
  PressOk ui;
  MillionRowWindow shown(ui, TypicalPaths(1'000'000, 1000));
  int changes = 0;
  QObject::connect(shown.model, &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
  for (auto _ : state) {
    shown.window.MenuEdit_NumClick();
    shown.view->viewport()->repaint();
  }
  state.counters["view_changes_per_command"] = double(changes) / double(state.iterations());
}
BENCHMARK(BM_ViewRefreshAfterNumbering)->Unit(benchmark::kMillisecond)->Iterations(5);

// A header click on a scrambled million entries: the sort and the view's refresh.
void BM_ColumnClickAtMillionRows(benchmark::State& state) {
  quenlo::QtInteraction ui;
  MillionRowWindow shown(ui, MixedPaths(1'000'000));
  for (auto _ : state) {
    shown.window.LvFilesColumnClick(0);
    shown.Paint();
    state.PauseTiming();
    shown.Refill();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ColumnClickAtMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Chooses the first extension in the filter dialog and presses OK.
struct FilterFirstExtension : quenlo::QtInteraction {
  int Run(QDialog& dialog) override {
    dialog.show();
    dialog.findChild<QComboBox*>("CmbExts")->setCurrentIndex(1);
    dialog.findChild<QPushButton*>("BtnOK")->click();
    return dialog.result();
  }
};

// The filter command on a million entries: distinct extensions, the dialog,
// keeping one extension in eight, and the view's refresh.
void BM_FilterAtMillionRows(benchmark::State& state) {
  FilterFirstExtension ui;
  MillionRowWindow shown(ui, MixedPaths(1'000'000));
  int kept = 0;
  for (auto _ : state) {
    shown.window.MenuFile_FilterClick();
    shown.Paint();
    state.PauseTiming();
    kept = shown.model->rowCount();
    shown.Refill();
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

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "Interaction.h"
#include "RenameListModel.h"
#include "UFrmMain.h"

namespace {

// A shown main window whose list holds a million typical entries, put into
// the list directly rather than through the add-files command.
struct MillionRowWindow {
  explicit MillionRowWindow(quenlo::Interaction& ui) : window(ui, "/tmp/") {
    window.resize(1200, 800);
    window.show();
    window.List().AddFiles(TypicalPaths(1'000'000, 1000));
    view = window.findChild<QTableView*>("LvFiles");
    model = static_cast<quenlo::RenameListModel*>(view->model());
  }
  quenlo::TFrmMain window;
  QTableView* view;
  quenlo::RenameListModel* model;
};

// The main window's list after one bulk change of a million entries: the model
// reset plus the view's layout and paint of its visible rows.
void BM_ViewRefreshAtMillionRows(benchmark::State& state) {
  quenlo::QtInteraction ui;
  MillionRowWindow shown(ui);
  QTableView* view = shown.view;
  quenlo::RenameListModel* model = shown.model;
  for (auto _ : state) {
    model->BeginReshape();
    model->EndReshape();
    view->doItemsLayout();
    view->viewport()->repaint();
  }
  state.counters["rows"] = double(view->model()->rowCount());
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
  MillionRowWindow shown(ui);
  shown.model->BeginReshape();  // the view learns of the rows put in directly
  shown.model->EndReshape();
  int changes = 0;
  QObject::connect(shown.model, &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
  for (auto _ : state) {
    shown.window.MenuEdit_NumClick();
    shown.view->viewport()->repaint();
  }
  state.counters["view_changes_per_command"] = double(changes) / double(state.iterations());
}
BENCHMARK(BM_ViewRefreshAfterNumbering)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

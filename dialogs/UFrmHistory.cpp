#include "dialogs/UFrmHistory.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <array>
#include <optional>

#include "core/list/FailureReason.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/FileNameText.h"
#include "dialogs/HistoryAccess.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"
#include "dialogs/ReportView.h"
#include "dialogs/UFrmProgress.h"
#include "dialogs/WorkFeedback.h"

namespace quenlo {

// Shows the dialog's rows without a copy; every change is one reset.
class UndoRowsModel : public QAbstractTableModel {
 public:
  UndoRowsModel(const std::vector<UndoRow>& rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const UndoRow& row = rows_[static_cast<std::size_t>(index.row())];
    // A failed row tells why in its tooltip.
    if (role == Qt::ToolTipRole)
      return row.FailureError != 0 ? QString::fromStdString(FailureReason(row.FailureError)) : QVariant();
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
      case 0: return FileNameText(row.OldNameExt());
      case 1: return FileNameText(row.line.NewNameExt);
      case 2: return FileNameText(row.Status);
      default: return FileNameText(row.Location());
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const std::array<QString, 4> kCaptions = {QStringLiteral("原文件名"), QStringLiteral("新文件名"),
                                                     QStringLiteral("执行状态"), QStringLiteral("位置")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 4) return {};
    return kCaptions[static_cast<std::size_t>(section)];
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
  }

  void BeginChange() { beginResetModel(); }
  void EndChange() { endResetModel(); }

 private:
  const std::vector<UndoRow>& rows_;
};

namespace {

constexpr int kStatusColumn = 2;
constexpr int kStatusWidth = 100;  // the column's width as the dialog opens

// The status column widens to show its longest text whole (a failure text is
// longer than the column's width) and is never narrower than at the start.
void FitStatusColumn(QTableView& list) {
  list.resizeColumnToContents(kStatusColumn);
  if (list.columnWidth(kStatusColumn) < kStatusWidth) list.setColumnWidth(kStatusColumn, kStatusWidth);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* button = NamedControl<QPushButton>(parent, name, caption);
  // The dialog has no default button: Enter presses none of them.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFrmHistory::TFrmHistory(Interaction& ui, std::string appFolder, QWidget* parent, StatusProgress* progress)
    : QDialog(parent), ui_(ui), appFolder_(std::move(appFolder)), progress_(progress) {
  SetUpDialogFrame(*this, QStringLiteral("撤消重命名"), TitleButtons::CloseAndHelp);
  auto* StaticText1 = NamedControl<QLabel>(this, "StaticText1", QStringLiteral("时间选择"));
  CmbFileNames = NamedControl<QComboBox>(this, "CmbFileNames");
  CmbFileNames->setEditable(false);
  CmbFileNames->setMaxVisibleItems(15);
  StaticText1->setBuddy(CmbFileNames);  // a screen reader tells the list by its label
  auto* BtnReturn = Button(this, "BtnReturn", QStringLiteral("撤消"));
  auto* BtnDel = Button(this, "BtnDel", QStringLiteral("删除"));
  auto* BtnCancel = Button(this, "BtnCancel", QStringLiteral("取消"));

  model_ = new UndoRowsModel(rows_, this);
  LvFiles = MakeReportView(this, "LvFiles", model_, QAbstractItemView::SingleSelection, {150, 150, kStatusWidth, 300});
  LvFiles->horizontalHeader()->setSectionsClickable(false);

  connect(CmbFileNames, &QComboBox::activated, this, &TFrmHistory::CmbFileNamesChange);
  connect(BtnReturn, &QPushButton::clicked, this, &TFrmHistory::BtnReturnClick);
  connect(BtnDel, &QPushButton::clicked, this, &TFrmHistory::BtnDelClick);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  PlaceControls(*this, {766, 464},
                {{StaticText1, {24, 28, 52, 17}},
                 {CmbFileNames, {80, 24, 145, 21}},
                 {BtnReturn, {498, 20, 75, 25}},
                 {BtnDel, {582, 20, 75, 25}},
                 {BtnCancel, {667, 20, 75, 25}},
                 {LvFiles, {22, 56, 721, 385}}});
  SetTabOrder({LvFiles, BtnReturn, BtnCancel, BtnDel, CmbFileNames});
  FormCreate();
}

TFrmHistory::~TFrmHistory() = default;

void TFrmHistory::FormCreate() {
  CmbFileNames->clear();
  try {
    // An item keeps its stamp's bytes, which choose its log; its text only
    // shows them, with a mark where they are not UTF-8.
    for (const std::string& stamp : ListHistoryLogs(appFolder_)) {
      const QByteArray bytes = QByteArray::fromStdString(stamp);
      CmbFileNames->addItem(FileNameText(stamp), bytes);
    }
  } catch (const HistoryError& error) {
    CmbFileNames->clear();
    ShowError(ui_, this, error);
  }
  CmbFileNames->setCurrentIndex(-1);
}

template <class Change>
void TFrmHistory::ChangeRows(Change&& change) {
  model_->BeginChange();
  struct Finish {
    UndoRowsModel* model;
    QTableView* list;
    ~Finish() {
      model->EndChange();
      FitStatusColumn(*list);
    }
  } finish{model_, LvFiles};
  change();
}

void TFrmHistory::CmbFileNamesChange() {
  const std::string stamp = ChosenStamp();
  std::vector<HistoryLine> lines;
  std::optional<HistoryError> failure;
  try {
    if (!stamp.empty()) ReadHistoryLog(appFolder_, stamp, lines);
  } catch (const HistoryError& error) {
    failure = error;  // the rows read before it are still shown
  }
  ChangeRows([&] { rows_ = UndoRowsOf(std::move(lines)); });
  if (failure) ShowError(ui_, this, *failure);
}

std::string TFrmHistory::ChosenStamp() const {
  if (CmbFileNames->currentIndex() < 0) return {};
  return CmbFileNames->currentData().toByteArray().toStdString();
}

bool TFrmHistory::ConfirmFor(const QString& question) {
  if (ChosenStamp().empty()) {
    RefuseInput(ui_, *CmbFileNames, QStringLiteral("请先进行时间选择。"));
    return false;
  }
  return ui_.Ask(this, QStringLiteral("提示"), question);
}

void TFrmHistory::BtnDelClick() {
  if (!ConfirmFor(QStringLiteral("确定要删除此重命名操作记录。"))) return;
  // A log that cannot be deleted stays and is offered again next time.
  if (!ChangeHistory(ui_, this, [&] { static_cast<void>(DeleteHistoryLog(appFolder_, ChosenStamp())); })) return;
  CmbFileNames->removeItem(CmbFileNames->currentIndex());
  CmbFileNames->setCurrentIndex(-1);
  CmbFileNames->setFocus();
  ChangeRows([&] { rows_.clear(); });
}

void TFrmHistory::BtnReturnClick() {
  if (!ConfirmFor(QStringLiteral("确定要撤消重命名？"))) return;
  // A log that cannot be brought in line with the rows left stays as it was;
  // lines undone meanwhile then report their files missing.
  // A stopped undo leaves the rows not reached in the list and in the log.
  ChangeHistory(ui_, this, [&] {
    RunStoppable(ui_, this, QStringLiteral("正在撤消"), progress_, [&](const Progress& step, const StopRequest& stop) {
      ChangeRows([&] { static_cast<void>(UndoRows(rows_, appFolder_, ChosenStamp(), step, kHistoryLockWait, stop)); });
    });
  });
}

}  // namespace quenlo

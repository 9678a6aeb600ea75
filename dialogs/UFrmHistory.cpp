#include "dialogs/UFrmHistory.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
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
  UndoRowsModel(const std::optional<UndoLog>& rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->Count());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || !rows_) return {};
    const auto row = static_cast<std::size_t>(index.row());
    // A failed row tells why in its tooltip.
    if (role == Qt::ToolTipRole) {
      const int error = rows_->FailureError(row);
      return error != 0 ? QString::fromStdString(FailureReason(error)) : QVariant();
    }
    if (role != Qt::DisplayRole) return {};
    if (index.column() == 2) return FileNameText(rows_->Status(row));
    const HistoryLine line = rows_->Line(row);
    switch (index.column()) {
      case 0: return FileNameText(OldNameExt(line));
      case 1: return FileNameText(line.NewNameExt);
      default: return FileNameText(OldLocation(line));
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
  const std::optional<UndoLog>& rows_;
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
  LblStatus = NamedControl<QLabel>(this, "LblStatus");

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
                 {LvFiles, {22, 56, 721, 385}},
                 {LblStatus, {24, 444, 719, 17}}});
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
  std::optional<HistoryError> failure;
  ChangeRows([&] {
    rows_.reset();
    if (stamp.empty()) return;
    try {
      rows_.emplace(appFolder_, stamp).Read();
    } catch (const HistoryError& error) {
      failure = error;  // the rows read before it are still shown
    }
  });
  ShowSummary();
  if (failure) ShowError(ui_, this, *failure);
}

void TFrmHistory::ShowSummary() {
  if (!rows_) {
    LblStatus->clear();
    return;
  }
  QString text = QStringLiteral("共 %1 个文件").arg(Grouped(rows_->Count()));
  if (rows_->FolderCount() == 0) {
    LblStatus->setText(text);
    return;
  }
  std::string top = rows_->TopFolder();
  if (top.size() > 1) top.pop_back();  // the folder's path as people write it, without the separator at its end
  const QString others =
      rows_->FolderCount() > 1 ? QStringLiteral(" 等 %1 个文件夹").arg(Grouped(rows_->FolderCount())) : QString();
  text += QStringLiteral("，位于 ");
  // A long path gives up its middle, so that its start and the folder's own name stay.
  const QFontMetrics metrics = LblStatus->fontMetrics();
  const int room = LblStatus->width() - metrics.horizontalAdvance(text + others);
  LblStatus->setText(text + metrics.elidedText(FileNameText(top), Qt::ElideMiddle, std::max(room, 0)) + others);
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
  ChangeRows([&] { rows_.reset(); });
  ShowSummary();
}

void TFrmHistory::BtnReturnClick() {
  if (!ConfirmFor(QStringLiteral("确定要撤消重命名？"))) return;
  // A log that cannot be brought in line with the rows left stays as it was;
  // lines undone meanwhile then report their files missing.
  // A stopped undo leaves the rows not reached in the list and in the log.
  bool finished = true;
  const bool ran = ChangeHistory(ui_, this, [&] {
    finished = RunStoppable(ui_, this, QStringLiteral("正在撤消"), progress_,
                            [&](const Progress& step, const StopRequest& stop) {
                              ChangeRows([&] {
                                if (!rows_) rows_.emplace(appFolder_, ChosenStamp());
                                static_cast<void>(rows_->Undo(step, kHistoryLockWait, stop));
                              });
                            });
  });
  if (!ran) return;
  // What the undo did, in the line under the list.
  QString text = QStringLiteral("%1已恢复 %2 个文件的原文件名")
                     .arg(finished ? QString() : QStringLiteral("已停止，"), Grouped(rows_->Restored()));
  std::size_t failed = 0;
  for (std::size_t row = 0; row < rows_->Count(); ++row) failed += !rows_->Status(row).empty();
  if (failed > 0) text += QStringLiteral("，%1 个失败").arg(Grouped(failed));
  LblStatus->setText(text);
}

}  // namespace quenlo

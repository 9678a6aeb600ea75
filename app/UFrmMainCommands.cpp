// The main window's commands that tie a dialog or the disk to a core
// operation: the name rules, the batch run and its undo, the filter, the
// column sort and the help menu.
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <ctime>
#include <optional>

#include "app/UFrmMain.h"
#include "core/chinese/ChineseScript.h"
#include "core/list/ExtensionFilter.h"
#include "core/list/SortList.h"
#include "core/presets/Step.h"
#include "core/rules/AffixRules.h"
#include "core/rules/DateTimeNaming.h"
#include "core/rules/GarbledNames.h"
#include "core/rules/InsertDelete.h"
#include "core/rules/LetterCase.h"
#include "core/rules/ManualName.h"
#include "core/rules/Numbering.h"
#include "core/rules/RegexReplace.h"
#include "core/rules/Replacement.h"
#include "core/rules/TemplateNaming.h"
#include "core/run/BatchRename.h"
#include "dialogs/FileNameText.h"
#include "dialogs/HistoryAccess.h"
#include "dialogs/Interaction.h"
#include "dialogs/ProductInfo.h"
#include "dialogs/RuleDialog.h"
#include "dialogs/UFrmAbout.h"
#include "dialogs/UFrmCapital.h"
#include "dialogs/UFrmChinese.h"
#include "dialogs/UFrmDateTime.h"
#include "dialogs/UFrmEdit.h"
#include "dialogs/UFrmFilter.h"
#include "dialogs/UFrmFix.h"
#include "dialogs/UFrmGarbled.h"
#include "dialogs/UFrmHistory.h"
#include "dialogs/UFrmInsertDelete.h"
#include "dialogs/UFrmNewExt.h"
#include "dialogs/UFrmNum.h"
#include "dialogs/UFrmProgress.h"
#include "dialogs/UFrmReplace.h"
#include "dialogs/WorkFeedback.h"

namespace quenlo {

// Batch run
void TFrmMain::RunBatchRename() {
  if (list_.Count() == 0) {
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"),
                QStringLiteral("请选先添加需要重命名的文件！"));
    return;
  }
  // Also after a failure of the history files the status bar tells how many
  // entries the run left, before the error is shown.
  StatusProgress progress(ui_, *statusPanel_, QStringLiteral("正在重命名"), [this] { RefreshStatusBar(); });
  const std::size_t listed = list_.Count();
  bool finished = true;
  const bool ran = ChangeHistory(ui_, this, [&] {
    finished = RunStoppable(
        ui_, this, QStringLiteral("正在重命名"), &progress, [&](const Progress& step, const StopRequest& stop) {
          ReshapeList([&] { BatchRenameFiles(list_, appFolder_, std::time(nullptr), step, kHistoryLockWait, stop); });
        });
  });
  if (!ran) return;
  if (!finished) {
    ShowStoppedRun(listed - list_.Count());
    return;
  }
  if (list_.Count() == 0)
    ui_.Message(this, Interaction::Icon::Information, QStringLiteral("提示"), QStringLiteral("批量重命名成功！"));
  else
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"),
                QStringLiteral("操作结束，有 %1 个文件重命名没有成功！").arg(list_.Count()));
}

// The person stopped the run and needs no message box to learn it: the status
// bar tells what the run did. Only entries it tried carry a failure text.
void TFrmMain::ShowStoppedRun(std::size_t renamed) {
  std::size_t failed = 0;
  for (std::size_t pos = 0; pos < list_.Count(); ++pos) failed += !list_.EntryAt(pos).Status.empty();
  QString text = QStringLiteral(" 已停止，已重命名 %1 个文件").arg(Grouped(renamed));
  if (failed > 0) text += QStringLiteral("，%1 个失败").arg(Grouped(failed));
  statusPanel_->setText(text);
}

// The undo works on the history files and the disk alone, never on the list.
void TFrmMain::MenuExec_CancelClick() {
  StatusProgress progress(ui_, *statusPanel_, QStringLiteral("正在撤消"), [this] { RefreshStatusBar(); });
  TFrmHistory dialog(ui_, appFolder_, this, &progress);
  ui_.Run(dialog);
}

// The name rules: each dialog's 确定 applies its rule, and each ends in the
// same report.

bool TFrmMain::RunRuleDialog(RuleDialog& dialog, const QString& doing, const std::function<EntryRule()>& makeRule) {
  RuleOutcome outcome;
  dialog.SetWork([&] { return ApplyNameRule(makeRule, doing, outcome); });
  if (ui_.Run(dialog) != QDialog::Accepted) return false;
  ReportRuleOutcome(outcome);
  return !outcome.Stopped;
}

void TFrmMain::RunStepDialog(RuleDialog& dialog, const QString& doing, const std::function<Step()>& makeStep) {
  std::optional<Step> step;
  const bool applied = RunRuleDialog(dialog, doing, [&] {
    step = makeStep();
    return StepRule(*step, chineseData_);
  });
  if (applied && step) steps_.push_back(std::move(*step));
}

bool TFrmMain::ApplyNameRule(const std::function<EntryRule()>& makeRule, const QString& doing, RuleOutcome& outcome) {
  try {
    const EntryRule rule = makeRule();
    if (!rule.Lengthy) {
      ChangeNames([&] { outcome = ApplyRule(list_, rule); });
      return true;
    }
    StatusProgress progress(ui_, *statusPanel_, doing, [this] { RefreshStatusBar(); });
    RunStoppable(ui_, this, doing, &progress, [&](const Progress& step, const StopRequest& stop) {
      ChangeNames([&] { outcome = ApplyRule(list_, rule, step, stop); });
    });
  } catch (const RegexError& error) {
    // A match that runs away stops at its limit and changes nothing; the
    // pattern stays in the dialog for the user to correct.
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), QString::fromUtf8(error.what()));
    return false;
  } catch (const ChineseDataError& error) {
    const QString path = FileNameText(error.Path());
    ui_.Message(
        this, Interaction::Icon::Warning, QStringLiteral("提示"),
        error.Missing()
            ? QStringLiteral("找不到中文转换数据：%1").arg(path)
            : QStringLiteral("无法读取中文转换数据：%1（%2）").arg(path, QString::fromStdString(error.Reason())));
    return false;
  }
  return true;
}

void TFrmMain::ReportRuleOutcome(const RuleOutcome& outcome) {
  if (outcome.Stopped) {
    statusPanel_->setText(QStringLiteral(" 已停止，文件名未改变"));
    return;
  }
  QStringList why;
  QStringList counts;
  QStringList keptReasons;  // the rule's own, each on its line after the shared ones
  for (const RuleCount& count : outcome.Counts) {
    if (count.Count == 0) continue;
    QString text = QString::fromStdString(count.Words).arg(count.Count);
    if (!count.Items.empty()) {
      QStringList items;
      for (const auto& [pos, item] : count.Items) items << QString::fromStdString(item);
      text = text.arg(items.join(QStringLiteral("、")));
    }
    (count.KeptReason ? keptReasons : counts) << text;
  }
  if (!counts.isEmpty()) why << counts.join(QStringLiteral("，"));
  if (outcome.Unreadable > 0) why << QStringLiteral("有 %1 个文件无法读取时间，名称未改变。").arg(outcome.Unreadable);
  if (outcome.Kept > 0)
    why << QStringLiteral("有 %1 个文件的新名称为空、含有“/”等不能用于文件名的字符或太长，名称未改变。")
               .arg(outcome.Kept);
  why << keptReasons;
  // Counts alone tell what was done; a name kept for a reason is a warning.
  const bool warn = outcome.Unreadable + outcome.Kept > 0 || !keptReasons.isEmpty();
  if (!why.isEmpty())
    ui_.Message(this, warn ? Interaction::Icon::Warning : Interaction::Icon::Information, QStringLiteral("提示"),
                why.join('\n'));
}

void TFrmMain::MenuEdit_NumClick() {
  TFrmNum dialog(ui_, this);
  RunStepDialog(dialog, {}, [&] { return Step{dialog.Options}; });
}

void TFrmMain::MenuEdit_PrefixClick() {
  TFrmFix dialog(ui_, this);
  RunStepDialog(dialog, {}, [&] { return Step{dialog.Options}; });
}

void TFrmMain::MenuEdit_ExtClick() {
  TFrmNewExt dialog(ui_, this);
  RunStepDialog(dialog, {}, [&] { return Step{dialog.Options}; });
}

void TFrmMain::MenuEdit_InsertDeleteClick() {
  TFrmInsertDelete dialog(ui_, this);
  RunStepDialog(dialog, {}, [&] { return Step{dialog.Options}; });
}

// The regular-expression choice of the last 确定 is kept while the program runs.
void TFrmMain::MenuEdit_ReplaceClick() {
  TFrmReplace dialog(ui_, this);
  dialog.Options.UseRegex = UseRegex;
  RunStepDialog(dialog, StepDoing(dialog.Options), [&] { return Step{dialog.Options}; });
  if (dialog.result() == QDialog::Accepted) UseRegex = dialog.Options.UseRegex;
}

void TFrmMain::MenuEdit_CapitalClick() {
  TFrmCapital dialog(ui_, this);
  RunStepDialog(dialog, {}, [&] { return Step{dialog.Options}; });
}

void TFrmMain::MenuEdit_RenameClick() {
  std::size_t pos = 0;
  while (pos < list_.Count() && !list_.IsSelected(pos)) ++pos;
  if (pos == list_.Count()) {
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"),
                QStringLiteral("没有文件被选中，请先选择文件。"));
    LvFiles->setFocus();
    return;
  }
  const RenameEntry& entry = list_.EntryAt(pos);
  TFrmEdit dialog(ui_, this);
  dialog.OldFileName = entry.OldName + entry.OldExt;
  dialog.NewFileName = entry.NewName + entry.NewExt;
  dialog.NewExtSize = entry.NewExt.size();
  RunRuleDialog(dialog, {}, [&] { return ManualNameRule({pos, dialog.NewFileName}); });
}

void TFrmMain::MenuEdit_ResetClick() {
  ChangeNames([&] { ResetNewNames(list_); });
  steps_.clear();
}

void TFrmMain::MenuEdit_RepairClick() {
  TFrmGarbled dialog(ui_, this);
  RunStepDialog(dialog, {}, [&] { return Step{dialog.Options}; });
}

// The dialog opens with the choices last taken.
void TFrmMain::MenuEdit_ChineseClick() {
  TFrmChinese dialog(ui_, chineseOptions_, this);
  RunStepDialog(dialog, StepDoing(dialog.Options), [&] {
    chineseOptions_ = dialog.Options;
    return Step{dialog.Options};
  });
}

void TFrmMain::MenuEdit_DateTimeClick() {
  TFrmDateTime dialog(ui_, this);
  RunStepDialog(dialog, StepDoing(dialog.Options), [&] { return Step{dialog.Options}; });
}

// Name rule: names from a template of fields. The dialog reads what the
// template needs of the files, once; the rule names from what it read.

void TFrmMain::MenuEdit_TemplateClick() {
  TFrmTemplate dialog(ui_, list_, templateChoice_, TagsReadApart(TagReader), this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  templateChoice_ = dialog.Choice;
  TemplateOutcome outcome;
  ChangeNames([&] { outcome = ApplyNameTemplate(list_, dialog.Template(), templateChoice_.Options, dialog.Facts()); });
  RuleOutcome report;
  report.Kept = outcome.Unsound;
  report.Counts = {{.Words = "有 %1 个文件缺少所需的信息，名称未改变。", .Count = outcome.Missing, .KeptReason = true}};
  ReportRuleOutcome(report);
}

// Extension filter, column sort, about box and web links.

void TFrmMain::MenuFile_FilterClick() {
  ExtList = DistinctExtensions(list_);
  TFrmFilter dialog(ui_, this);
  dialog.Exts = &ExtList;
  if (ui_.Run(dialog) == QDialog::Accepted) ReshapeList([&] { KeepOnlyExtension(list_, dialog.ChosenExt); });
  RefreshStatusBar();
}

// Sorts the list itself, so that every later command walks the sorted order.
void TFrmMain::LvFilesColumnClick(int column) {
  {
    const BusyCursor busy;
    const auto field = static_cast<Column>(column);
    const bool natural = NaturalSort && (field == Column::OldName || field == Column::NewName);
    ReshapeList([&] { SortList(list_, field, SortAscending, natural); });
  }
  QHeaderView* header = LvFiles->horizontalHeader();
  header->setSortIndicatorShown(true);
  header->setSortIndicator(column, SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  SortAscending = !SortAscending;
}

void TFrmMain::MenuHelp_HomeClick() { ui_.OpenUrl(kHomePage); }

void TFrmMain::MenuHelp_CourseClick() { ui_.OpenUrl(kHomePage); }

void TFrmMain::MenuHelp_AboutClick() {
  TFrmAbout dialog(ui_, this);
  ui_.Run(dialog);  // the about box only closes; there is no result to read
}

}  // namespace quenlo

// The main window's commands that tie a dialog or the disk to a core
// operation: the name rules, the batch run and its undo, the filter, the
// column sort and the help menu.
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <ctime>

#include "app/UFrmMain.h"
#include "core/chinese/ChineseScript.h"
#include "core/list/ExtensionFilter.h"
#include "core/list/SortList.h"
#include "core/rules/AffixRules.h"
#include "core/rules/DateTimeNaming.h"
#include "core/rules/GarbledNames.h"
#include "core/rules/InsertDelete.h"
#include "core/rules/LetterCase.h"
#include "core/rules/ManualName.h"
#include "core/rules/Numbering.h"
#include "core/rules/RegexReplace.h"
#include "core/rules/Replacement.h"
#include "core/run/BatchRename.h"
#include "dialogs/FileNameText.h"
#include "dialogs/HistoryAccess.h"
#include "dialogs/Interaction.h"
#include "dialogs/ProductInfo.h"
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

// The name rules of numbering, prefix and suffix, new extension, and insert
// or delete at a position.

void TFrmMain::MenuEdit_NumClick() {
  TFrmNum dialog(ui_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  ChangeNames([&] {
    ApplyNumbering(list_, dialog.NumMode, dialog.NumStart, dialog.NumBit, dialog.NumInc, dialog.FileName1,
                   dialog.FileName2);
  });
}

void TFrmMain::MenuEdit_PrefixClick() {
  TFrmFix dialog(ui_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  ChangeNames([&] { ApplyPrefixSuffix(list_, dialog.Prefix, dialog.Suffix); });
}

void TFrmMain::MenuEdit_ExtClick() {
  TFrmNewExt dialog(ui_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  ChangeNames([&] { ApplyNewExt(list_, dialog.Ext); });
}

void TFrmMain::MenuEdit_InsertDeleteClick() {
  TFrmInsertDelete dialog(ui_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  std::size_t kept = 0;
  ChangeNames([&] { kept = ApplyInsertDelete(list_, dialog.Edit); });
  ReportKeptNames(kept);
}

void TFrmMain::ChangeNamesWithProgress(const QString& doing, const std::function<void(const Progress&)>& change) {
  StatusProgress progress(ui_, *statusPanel_, doing, [this] { RefreshStatusBar(); });
  progress.Run([&](const Progress& step) { ChangeNames([&] { change(step); }); });
}

QStringList TFrmMain::KeptNamesReasons(std::size_t kept, std::size_t unreadable) {
  QStringList why;
  if (unreadable > 0) why << QStringLiteral("有 %1 个文件无法读取时间，名称未改变。").arg(unreadable);
  if (kept > 0)
    why << QStringLiteral("有 %1 个文件的新名称为空、含有“/”等不能用于文件名的字符或太长，名称未改变。").arg(kept);
  return why;
}

void TFrmMain::ReportKeptNames(std::size_t kept) {
  const QStringList why = KeptNamesReasons(kept, 0);
  if (!why.isEmpty()) ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), why.join('\n'));
}

// Name rules: character replacement, letter case, manual rename and reset.

void TFrmMain::MenuEdit_ReplaceClick() {
  TFrmReplace dialog(ui_, this);
  dialog.UseRegex = UseRegex;
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  UseRegex = dialog.UseRegex;
  if (!dialog.UseRegex) {
    ChangeNames([&] { ApplyReplace(list_, dialog.OldText, dialog.NewText, dialog.IgnoreCase); });
    return;
  }
  // A match that runs away stops at its limit and changes nothing; the
  // status bar shows meanwhile that the program works.
  std::size_t kept = 0;
  try {
    ChangeNamesWithProgress(QStringLiteral("正在替换"), [&](const Progress& step) {
      kept = ApplyRegexReplace(list_, dialog.OldText, dialog.NewText, dialog.IgnoreCase, step);
    });
  } catch (const RegexError& error) {
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), QString::fromUtf8(error.what()));
    return;
  }
  ReportKeptNames(kept);
}

void TFrmMain::MenuEdit_CapitalClick() {
  TFrmCapital dialog(ui_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  ChangeNames([&] { ApplyLetterCase(list_, dialog.ToUpper); });
}

void TFrmMain::MenuEdit_RenameClick() {
  RenameEntry* entry = list_.FirstSelected();
  if (!entry) {
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"),
                QStringLiteral("没有文件被选中，请先选择文件。"));
    LvFiles->setFocus();
    return;
  }
  TFrmEdit dialog(ui_, this);
  dialog.OldFileName = entry->OldName + entry->OldExt;
  dialog.NewFileName = entry->NewName + entry->NewExt;
  dialog.NewExtSize = entry->NewExt.size();
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  ChangeNames([&] { ApplyManualName(*entry, dialog.NewFileName); });
}

void TFrmMain::MenuEdit_ResetClick() {
  ChangeNames([&] { ResetNewNames(list_); });
}

// Name rule: repair of garbled names.

void TFrmMain::MenuEdit_RepairClick() {
  TFrmGarbled dialog(ui_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  ChangeNames([&] { ApplyGarbledRepair(list_, dialog.Encoding, dialog.RepairInvalidBytes, dialog.RepairMisdecoded); });
}

// Name rule: Chinese conversions. The dialog opens with the choices last
// taken; a million names take a while, so the work shows the busy pointer and
// its progress, as the batch run does.
void TFrmMain::MenuEdit_ChineseClick() {
  TFrmChinese dialog(ui_, chineseChoice_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  chineseChoice_ = dialog.Choice;
  ChineseConversionOutcome outcome;
  try {
    ChangeNamesWithProgress(QStringLiteral("正在转换"), [&](const Progress& step) {
      outcome = ApplyChineseConversion(list_, chineseData_, chineseChoice_, step);
    });
  } catch (const ChineseDataError& error) {
    const QString path = FileNameText(error.Path());
    ui_.Message(
        this, Interaction::Icon::Warning, QStringLiteral("提示"),
        error.Missing()
            ? QStringLiteral("找不到中文转换数据：%1").arg(path)
            : QStringLiteral("无法读取中文转换数据：%1（%2）").arg(path, QString::fromStdString(error.Reason())));
    return;
  }
  QStringList why = KeptNamesReasons(outcome.Unsound, 0);
  if (outcome.NotAscii > 0) {
    QStringList chars;
    for (const char32_t c : outcome.NotAsciiChars) chars << QString::fromUcs4(&c, 1);
    why << QStringLiteral("有 %1 个文件的新名称含有不能转换为 ASCII 的字符（%2），名称未改变。")
               .arg(outcome.NotAscii)
               .arg(chars.join(QStringLiteral("、")));
  }
  if (!why.isEmpty()) ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), why.join('\n'));
}

// Name rule: names from the files' times. Reading them takes a while for
// many photos, so the status bar shows how far it has come.

void TFrmMain::MenuEdit_DateTimeClick() {
  TFrmDateTime dialog(ui_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  DateTimeNamingOutcome outcome;
  ChangeNamesWithProgress(QStringLiteral("正在读取时间"), [&](const Progress& step) {
    outcome = ApplyDateTimeNames(list_, dialog.Source, dialog.Fallback, dialog.Format, dialog.Placement,
                                 dialog.NumberSameTimes, step);
  });
  // Where each time came from, then why names were kept.
  QStringList origins;
  const std::pair<std::size_t, QString> counts[] = {
      {outcome.ByTaken, QStringLiteral("%1 个按拍摄时间")},
      {outcome.ByName, QStringLiteral("%1 个按文件名中的时间")},
      {outcome.ByModified, QStringLiteral("%1 个按修改时间")},
      {outcome.Kept + outcome.Unreadable + outcome.Unsound, QStringLiteral("%1 个未改名")}};
  for (const auto& [count, text] : counts)
    if (count > 0) origins << text.arg(count);
  QStringList lines{origins.join(QStringLiteral("，"))};
  lines << KeptNamesReasons(outcome.Unsound, outcome.Unreadable);
  ui_.Message(this,
              outcome.Unsound + outcome.Unreadable > 0 ? Interaction::Icon::Warning : Interaction::Icon::Information,
              QStringLiteral("提示"), lines.join('\n'));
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
    ReshapeList([&] { SortList(list_, static_cast<Column>(column), SortAscending); });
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

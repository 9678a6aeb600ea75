// The main window's commands of names taken from a list and of the list
// written out, of padded numbers, of resolved clashes, and the choice of the
// natural order.
#include <QAction>
#include <QFile>

#include "app/UFrmMain.h"
#include "core/fs/FileSystem.h"
#include "core/list/ListExport.h"
#include "core/rules/ClashResolution.h"
#include "core/rules/NameListImport.h"
#include "core/rules/NumberPadding.h"
#include "dialogs/FileNameText.h"
#include "dialogs/Interaction.h"
#include "dialogs/UFrmImportNames.h"
#include "dialogs/UFrmPadNumbers.h"
#include "dialogs/UFrmResolveClashes.h"
#include "dialogs/WorkFeedback.h"

namespace quenlo {

void TFrmMain::MenuEdit_ImportNamesClick() {
  TFrmImportNames dialog(ui_, list_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  ChangeNames([&] { ApplyNameList(list_, dialog.Reading); });
}

// The list as a spreadsheet opens it; the format follows the name's extension.
void TFrmMain::MenuFile_ExportClick() {
  const QString picked =
      ui_.PickSaveFile(this, QStringLiteral("导出列表"),
                       {QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("制表符分隔的文本 (*.tsv *.txt)")});
  if (picked.isEmpty()) return;
  const std::string path = QFile::encodeName(picked).toStdString();
  const ListFormat format = SeparatorOfFile(path) == '\t' || path.ends_with(".txt") ? ListFormat::Tsv : ListFormat::Csv;
  ExportOutcome outcome;
  {
    const BusyCursor busy;
    outcome = ExportList(list_, path, format);
  }
  if (outcome.error == 0) return;
  QString text =
      QStringLiteral("无法导出列表到“%1”：%2").arg(picked, QString::fromStdString(fs::Reason(outcome.error)));
  if (!outcome.leftTemporary.empty())
    text += QStringLiteral("\n未能删除临时文件“%1”。").arg(FileNameText(outcome.leftTemporary));
  ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), text);
}

void TFrmMain::MenuEdit_PadNumbersClick() {
  TFrmPadNumbers dialog(ui_, this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  std::size_t kept = 0;
  ChangeNames([&] { kept = ApplyNumberPadding(list_, dialog.Digits, dialog.Which); });
  ReportKeptNames(kept);
}

// Looks at the disk for every planned path, so it shows the busy pointer.
void TFrmMain::MenuEdit_ResolveClashesClick() {
  TFrmResolveClashes dialog(this);
  if (ui_.Run(dialog) != QDialog::Accepted) return;
  ClashResolution outcome;
  {
    const BusyCursor busy;
    ChangeNames([&] { outcome = ResolveClashes(list_, dialog.Suffix); });
  }
  if (outcome.numbered == 0 && outcome.kept == 0)
    ui_.Message(this, Interaction::Icon::Information, QStringLiteral("提示"), QStringLiteral("没有重名的文件。"));
  ReportKeptNames(outcome.kept);
}

void TFrmMain::NaturalSortToggle(bool natural) {
  NaturalSort = natural;
  for (const char* name : {"MenuExec_NaturalSort", "PMenu_NaturalSort"}) {
    QAction* item = findChild<QAction*>(name);
    const QSignalBlocker quiet(item);
    item->setChecked(natural);
  }
}

}  // namespace quenlo

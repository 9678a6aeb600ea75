// The main window's 方案 commands: the steps done so far saved under a name,
// a saved 方案 applied to the list, and the dialog that manages them.
#include <QLabel>
#include <QMenu>

#include "app/CommandLine.h"
#include "app/UFrmMain.h"
#include "core/chinese/ChineseData.h"
#include "dialogs/Interaction.h"
#include "dialogs/UFrmPresets.h"

namespace quenlo {

QString TFrmMain::StepDoing(const Step& step) {
  if (std::holds_alternative<ReplaceOptions>(step)) return QStringLiteral("正在替换");
  if (std::holds_alternative<ChineseConversionOptions>(step)) return QStringLiteral("正在转换");
  if (std::holds_alternative<DateTimeOptions>(step)) return QStringLiteral("正在读取时间");
  return {};
}

// Rebuilds the menu from the saved names each time it is filled; when none are saved, a single
// disabled entry says so.
void TFrmMain::FillPresetMenu(QMenu& menu) {
  menu.clear();
  const std::vector<std::string> names = presets_.Names();
  if (names.empty()) menu.addAction(QStringLiteral("（没有保存的方案）"))->setEnabled(false);
  for (const std::string& name : names) {
    QAction* action = menu.addAction(QString::fromStdString(name));
    // "&" in a name is shown, not taken as a key.
    action->setText(QString::fromStdString(name).replace('&', QStringLiteral("&&")));
    // The name is captured by value, so each action applies the 方案 it was built for, through
    // RunCommand like the other commands.
    connect(action, &QAction::triggered, this, [this, name] { RunCommand([this, name] { ApplyPreset(name); }); });
  }
}

void TFrmMain::MenuPreset_SaveClick() {
  if (steps_.empty()) {
    ui_.Message(this, Interaction::Icon::Information, QStringLiteral("提示"),
                QStringLiteral("还没有可保存的步骤。请先用“修改”菜单中的规则修改文件名，再保存为方案。"));
    return;
  }
  QString typed;
  // Asks again until the trimmed name passes PresetNameFault and, if that name already exists,
  // replacing it is confirmed; cancelling the question leaves without saving.
  for (;;) {
    if (!ui_.AskText(this, QStringLiteral("保存为方案"), QStringLiteral("方案名称："), typed)) return;
    const std::string name = typed.trimmed().toStdString();
    if (const std::string fault = PresetNameFault(name); !fault.empty()) {
      ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), QString::fromStdString(fault));
      continue;
    }
    if (presets_.Exists(name) &&
        !ui_.Ask(this, QStringLiteral("提示"),
                 QStringLiteral("已有名为“%1”的方案，要替换它吗？").arg(QString::fromStdString(name))))
      continue;
    // Stores every step taken so far under the name, then rewrites the service menu through
    // PresetsChanged.
    presets_.Save({name, steps_});
    PresetsChanged();
    statusPanel_->setText(QStringLiteral(" 已保存方案“%1”").arg(QString::fromStdString(name)));
    return;
  }
}

bool TFrmMain::ApplyPreset(const std::string& name) {
  Preset preset;
  try {
    preset = presets_.Load(name);
  } catch (const PresetError& error) {
    ui_.Message(
        this, Interaction::Icon::Warning, QStringLiteral("提示"),
        QStringLiteral("方案“%1”无法使用：%2").arg(QString::fromStdString(name), QString::fromUtf8(error.what())));
    return false;
  }
  // A 方案 is applied whole or not at all: the names before it come back
  // when one of its steps cannot be applied or is stopped.
  std::vector<NameAndExt> before;
  before.reserve(list_.Count());
  for (std::size_t pos = 0; pos < list_.Count(); ++pos)
    before.push_back({list_.EntryAt(pos).NewName, list_.EntryAt(pos).NewExt});
  const auto restore = [&] {
    ChangeNames([&] {
      for (std::size_t pos = 0; pos < list_.Count(); ++pos) {
        // Swapping instead of copying is enough here because every call of restore is followed by
        // a return.
        list_.EntryAt(pos).NewName.swap(before[pos].Name);
        list_.EntryAt(pos).NewExt.swap(before[pos].Ext);
      }
    });
  };
  // Outcomes are reported only after every step has succeeded, so a 方案 that fails reports nothing
  // but the outcome of a stopped step.
  std::vector<RuleOutcome> outcomes;
  for (const Step& step : preset.Steps) {
    RuleOutcome outcome;
    bool applied = false;
    try {
      applied = ApplyNameRule([&] { return StepRule(step, chineseData_); }, StepDoing(step), outcome);
    } catch (const std::exception& error) {
      restore();
      ShowError(ui_, this, error);
      return false;
    }
    // A step that was not applied or was stopped undoes the earlier steps too: with steps A, B, C
    // and B stopped, A's names are also put back.
    if (!applied || outcome.Stopped) {
      restore();
      if (outcome.Stopped) ReportRuleOutcome(outcome);
      return false;
    }
    outcomes.push_back(std::move(outcome));
  }
  for (const RuleOutcome& outcome : outcomes) ReportRuleOutcome(outcome);
  // Steps applied this way join steps_, so saving a 方案 afterwards includes them.
  steps_.insert(steps_.end(), preset.Steps.begin(), preset.Steps.end());
  return true;
}

void TFrmMain::MenuPreset_ManageClick() {
  TFrmPresets dialog(ui_, presets_, this);
  ui_.Run(dialog);
  // The service menu is rewritten only when the dialog reports that the saved 方案 changed.
  if (dialog.Changed()) PresetsChanged();
}

void TFrmMain::PresetsChanged() { RewritePresetServiceMenu(presets_); }

}  // namespace quenlo

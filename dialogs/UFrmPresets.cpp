/*
 * Dialog to manage the presets in a PresetStore: lists their names, shows the chosen preset's
 * steps, and renames, deletes, exports and imports presets and moves or removes steps. Every
 * change to the store runs inside Save, which sets changed_ on success and shows a PresetError as
 * a warning instead of letting it escape. After a change the lists are rebuilt from the store with
 * FillPresets or ShowSteps, and ShowSteps enables only the buttons the current choice allows.
 */
#include "dialogs/UFrmPresets.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "core/presets/PresetStore.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

const QStringList kPresetFilters = {QStringLiteral("方案 (*.json)"), QStringLiteral("所有文件 (*)")};

}  // namespace

TFrmPresets::TFrmPresets(Interaction& ui, const PresetStore& store, QWidget* parent)
    : QDialog(parent), ui_(ui), store_(store) {
  SetUpDialogFrame(*this, QStringLiteral("管理方案"));
  LstPresets = NamedControl<QListWidget>(this, "LstPresets");
  LstSteps = NamedControl<QListWidget>(this, "LstSteps");
  LstPresets->setAccessibleName(QStringLiteral("方案"));
  LstSteps->setAccessibleName(QStringLiteral("步骤"));
  BtnRename = NamedControl<QPushButton>(this, "BtnRename", QStringLiteral("重命名(&R)..."));
  BtnDelete = NamedControl<QPushButton>(this, "BtnDelete", QStringLiteral("删除(&D)"));
  BtnUp = NamedControl<QPushButton>(this, "BtnUp", QStringLiteral("上移步骤(&U)"));
  BtnDown = NamedControl<QPushButton>(this, "BtnDown", QStringLiteral("下移步骤(&N)"));
  BtnRemoveStep = NamedControl<QPushButton>(this, "BtnRemoveStep", QStringLiteral("删除步骤(&T)"));
  BtnExport = NamedControl<QPushButton>(this, "BtnExport", QStringLiteral("导出(&E)..."));
  auto* BtnImport = NamedControl<QPushButton>(this, "BtnImport", QStringLiteral("导入(&I)..."));
  auto* BtnClose = NamedControl<QPushButton>(this, "BtnClose", QStringLiteral("关闭"));
  BtnClose->setDefault(true);

  auto* lists = new QHBoxLayout;
  auto* presetColumn = new QVBoxLayout;
  presetColumn->addWidget(new QLabel(QStringLiteral("方案"), this));
  presetColumn->addWidget(LstPresets);
  auto* stepColumn = new QVBoxLayout;
  stepColumn->addWidget(new QLabel(QStringLiteral("步骤"), this));
  stepColumn->addWidget(LstSteps);
  lists->addLayout(presetColumn, 1);
  lists->addLayout(stepColumn, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {BtnRename, BtnDelete, BtnUp, BtnDown, BtnRemoveStep, BtnExport, BtnImport})
    buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(BtnClose);
  auto* all = new QVBoxLayout(this);
  all->addLayout(lists);
  all->addLayout(buttons);
  resize(760, 360);

  // A new preset reloads its steps; a new step rebuilds the step list but keeps the row, so it
  // only updates which buttons are enabled.
  connect(LstPresets, &QListWidget::currentRowChanged, this, [this] { ShowSteps(); });
  connect(LstSteps, &QListWidget::currentRowChanged, this, [this] { ShowSteps(); });
  connect(BtnRename, &QPushButton::clicked, this, &TFrmPresets::RenameChosen);
  connect(BtnDelete, &QPushButton::clicked, this, &TFrmPresets::DeleteChosen);
  // ChangeStep's offset: -1 swaps with the step above, 1 with the step below, 0 removes the step.
  connect(BtnUp, &QPushButton::clicked, this, [this] { ChangeStep(-1); });
  connect(BtnDown, &QPushButton::clicked, this, [this] { ChangeStep(1); });
  connect(BtnRemoveStep, &QPushButton::clicked, this, [this] { ChangeStep(0); });
  connect(BtnExport, &QPushButton::clicked, this, &TFrmPresets::ExportChosen);
  connect(BtnImport, &QPushButton::clicked, this, &TFrmPresets::Import);
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // With no name given, the first preset is chosen, if there is one.
  FillPresets({});
}

// Read from the item's UserRole data, where FillPresets puts the name; empty when nothing is
// chosen.
std::string TFrmPresets::Chosen() const {
  const QListWidgetItem* item = LstPresets->currentItem();
  return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

// Signals are blocked while the list is rebuilt, so currentRowChanged does not run ShowSteps for
// each item; it runs once at the end. The item named current is chosen, else the first, else none.
void TFrmPresets::FillPresets(const std::string& current) {
  const QSignalBlocker quiet(LstPresets);
  LstPresets->clear();
  for (const std::string& name : store_.Names()) {
    auto* item = new QListWidgetItem(Text(name), LstPresets);
    item->setData(Qt::UserRole, Text(name));
    if (name == current) LstPresets->setCurrentItem(item);
  }
  if (!LstPresets->currentItem() && LstPresets->count() > 0) LstPresets->setCurrentRow(0);
  ShowSteps();
}

void TFrmPresets::ShowSteps() {
  // Read before clearing so the same row stays chosen after the rebuild, clamped to the last step:
  // row 3 of a preset now holding 2 steps becomes row 1, and an empty list gives -1, no row.
  const int step = LstSteps->currentRow();
  const std::string name = Chosen();
  bool usable = false;
  {
    const QSignalBlocker quiet(LstSteps);
    LstSteps->clear();
    // A preset that fails to load shows the error as its only line and usable stays false, so of
    // the preset buttons only 删除 stays enabled and a broken preset can still be removed.
    if (!name.empty()) {
      try {
        for (const Step& each : store_.Load(name).Steps) LstSteps->addItem(Text(DescribeStep(each)));
        usable = true;
        LstSteps->setCurrentRow(std::min(step, LstSteps->count() - 1));
      } catch (const PresetError& error) {
        LstSteps->addItem(QStringLiteral("无法使用：") + QString::fromUtf8(error.what()));
      }
    }
  }
  // Up needs a row above and Down a row below: with 3 steps, row 0 enables only Down and row 2
  // only Up.
  const bool stepChosen = usable && LstSteps->currentRow() >= 0;
  BtnRename->setEnabled(usable);
  BtnDelete->setEnabled(!name.empty());
  BtnExport->setEnabled(usable);
  BtnRemoveStep->setEnabled(stepChosen);
  BtnUp->setEnabled(stepChosen && LstSteps->currentRow() > 0);
  BtnDown->setEnabled(stepChosen && LstSteps->currentRow() + 1 < LstSteps->count());
}

// changed_ is set only when change returns normally; only PresetError is caught here.
void TFrmPresets::Save(const std::function<void()>& change) {
  try {
    change();
    changed_ = true;
  } catch (const PresetError& error) {
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), QString::fromUtf8(error.what()));
  }
}

void TFrmPresets::RenameChosen() {
  const std::string from = Chosen();
  QString typed = Text(from);
  if (!ui_.AskText(this, QStringLiteral("重命名方案"), QStringLiteral("新的方案名称："), typed)) return;
  // The typed name is trimmed and an unchanged name does nothing. current becomes the new name
  // only if Rename returns, so the list then chooses whichever name exists.
  const std::string to = typed.trimmed().toStdString();
  if (to == from) return;
  std::string current = from;
  Save([&] {
    store_.Rename(from, to);
    current = to;
  });
  FillPresets(current);
}

void TFrmPresets::DeleteChosen() {
  const std::string name = Chosen();
  if (!ui_.Ask(this, QStringLiteral("提示"), QStringLiteral("确定要删除方案“%1”吗？").arg(Text(name)))) return;
  // FillPresets gets no name, so the first preset is chosen afterwards, whether or not the removal
  // worked.
  Save([&] { store_.Remove(name); });
  FillPresets({});
}

// Loads the chosen preset, edits its step list and saves it whole. The buttons that call this are
// enabled only with a step chosen and, for a move, a neighbour that way, which keeps row and row +
// offset inside the list.
void TFrmPresets::ChangeStep(int offset) {
  const int row = LstSteps->currentRow();
  const std::string name = Chosen();
  Save([&] {
    Preset preset = store_.Load(name);
    auto& steps = preset.Steps;
    if (offset == 0)
      steps.erase(steps.begin() + row);
    else
      std::swap(steps[static_cast<std::size_t>(row)], steps[static_cast<std::size_t>(row + offset)]);
    store_.Save(preset);
  });
  ShowSteps();
  // The chosen row follows the moved step: Up from row 2 chooses row 1; after a removal the same
  // row stays, clamped to the new last one. setCurrentRow emits currentRowChanged, which runs
  // ShowSteps again to update the buttons.
  LstSteps->setCurrentRow(std::min(row + offset, LstSteps->count() - 1));
}

void TFrmPresets::ExportChosen() {
  const std::string name = Chosen();
  // An empty path from the picker means no file was chosen, and nothing is written.
  const QString path = ui_.PickSaveFile(this, QStringLiteral("导出方案“%1”").arg(Text(name)), kPresetFilters);
  if (path.isEmpty()) return;
  try {
    WritePresetFile(QFile::encodeName(path).toStdString(), store_.Load(name));
  } catch (const PresetError& error) {
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), QString::fromUtf8(error.what()));
  }
}

void TFrmPresets::Import() {
  const QString path = ui_.PickOpenFile(this, QStringLiteral("导入方案"), kPresetFilters);
  if (path.isEmpty()) return;
  Preset preset;
  try {
    // A file that cannot be read stops the import, with its path in the message; nothing is saved.
    preset = ReadPresetFile(QFile::encodeName(path).toStdString());
  } catch (const PresetError& error) {
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"),
                QStringLiteral("无法导入“%1”：%2").arg(path, QString::fromUtf8(error.what())));
    return;
  }
  // A file that names no 方案 gives its own name.
  if (!PresetNameFault(preset.Name).empty())
    preset.Name = QFile::encodeName(QFileInfo(path).completeBaseName()).toStdString();
  // Replacing an existing preset needs a yes; a no leaves the store unchanged.
  if (store_.Exists(preset.Name) &&
      !ui_.Ask(this, QStringLiteral("提示"), QStringLiteral("已有名为“%1”的方案，要替换它吗？").arg(Text(preset.Name))))
    return;
  Save([&] { store_.Save(preset); });
  // The imported preset is chosen afterwards, found by its name, which may have come from the file
  // name.
  FillPresets(preset.Name);
}

}  // namespace quenlo

#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "core/list/PathIntake.h"
#include "core/list/RenameList.h"
#include "core/presets/PresetStore.h"
#include "core/rules/ChineseConversion.h"
#include "core/rules/NameRule.h"
#include "core/util/Progress.h"
#include "dialogs/UFrmTemplate.h"

class QCloseEvent;
class QDragMoveEvent;
class QDropEvent;
class QItemSelection;
class QLabel;
class QMenu;
class QTableView;

namespace quenlo {

class Interaction;
class RenameListModel;
class RuleDialog;

// The program's main window: the rename list, the menus, the toolbar, the
// status bar and every command.
class TFrmMain : public QMainWindow {
  Q_OBJECT

 public:
  // appFolder: the folder of the history files, with its trailing separator.
  // The saved 方案 are those of the user's configuration (PresetFolder).
  TFrmMain(Interaction& ui, std::string appFolder, QWidget* parent = nullptr);
  ~TFrmMain() override;

  RenameList& List() { return list_; }
  // The rules confirmed since the list was last filled from empty, reset or
  // cleared, in order, with their options: what 保存为方案 saves.
  const std::vector<Step>& Steps() const { return steps_; }
  const PresetStore& Presets() const { return presets_; }
  // Applies the saved 方案 called name to every entry, step by step, as if
  // each step's dialog had been confirmed with its options. A 方案 that
  // cannot be read, or a step that cannot be applied or is stopped, leaves
  // the list as it was (a message says why); false then.
  bool ApplyPreset(const std::string& name);
  // The data of the Chinese conversions, loaded on their first use.
  ChineseData& Chinese() { return chineseData_; }
  // The helper program that reads music tags: the one beside the program,
  // unless set otherwise.
  std::string TagReader;

  // Adds paths handed over from outside (named at start, dropped onto the
  // list): files, and the files directly inside folders, or with
  // options.Itself each file and folder as itself. Relative paths are taken
  // from currentFolder. The paths that could not be added are then listed in
  // one message.
  void AddHandedOverPaths(const std::vector<std::string>& paths, const std::string& currentFolder,
                          const FolderOptions& options = {});

 public slots:
  void FormCreate();
  void RefreshStatusBar();

  // Enabled states, computed when a menu drops down.
  void MenuFileClick();
  void MenuEditClick();
  void MenuExecClick();
  void MenuPresetClick();
  void PMenuPopup();

  void MenuFile_AddFilesClick();
  void MenuFile_AddFolderClick();
  void MenuFile_ClearClick();
  void MenuFile_ExitClick();
  void PMenu_DelClick();
  void PMenu_OpenClick();
  void LvFilesSelectItem(const QItemSelection& selected, const QItemSelection& deselected);
  // F2, Enter and a double-click: the manual rename when exactly one row is selected.
  void RenameSelectedRow();
  // A drag over the list is welcome when it carries local files or folders.
  void LvFilesDragOver(QDragMoveEvent* event);
  void LvFilesDragDrop(QDropEvent* event);

  void RunBatchRename();
  void MenuExec_CancelClick();
  // Name rules: numbering, prefix and suffix, new extension.
  void MenuEdit_NumClick();
  void MenuEdit_PrefixClick();
  void MenuEdit_ExtClick();
  // Name rule: text inserted or characters deleted at a position.
  void MenuEdit_InsertDeleteClick();
  // Name rules: character replacement, letter case, manual rename and reset.
  void MenuEdit_ReplaceClick();
  void MenuEdit_CapitalClick();
  void MenuEdit_RenameClick();
  void MenuEdit_ResetClick();
  // Name rule: repair of garbled Chinese and Japanese names.
  void MenuEdit_RepairClick();
  // Name rule: Chinese conversions (Traditional and Simplified, pinyin, full width).
  void MenuEdit_ChineseClick();
  // Name rule: names from the time a photo or video was taken, or a file modified.
  void MenuEdit_DateTimeClick();
  // 方案: the steps saved under a name, applied again, managed.
  void MenuPreset_SaveClick();
  void MenuPreset_ManageClick();
  // Name rule: names from a template of fields (tags, times, folders, numbers).
  void MenuEdit_TemplateClick();
  // Names from a list, the list written out, padded numbers, clashes resolved.
  void MenuEdit_ImportNamesClick();
  void MenuFile_ExportClick();
  void MenuEdit_PadNumbersClick();
  void MenuEdit_ResolveClashesClick();
  // Extension filter, column sort, about box and web links.
  void MenuFile_FilterClick();
  void LvFilesColumnClick(int column);
  // The check item "自然顺序排序" of the 操作 menu and of the pop-up menu.
  void NaturalSortToggle(bool natural);
  void MenuHelp_HomeClick();
  void MenuHelp_CourseClick();
  void MenuHelp_AboutClick();

 protected:
  // Takes the drag and drop events of the list's viewport.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Keeps the restored size and place and the columns for the next start.
  void closeEvent(QCloseEvent* event) override;

 private:
  using Handler = void (TFrmMain::*)();

  void BuildList();
  void BuildMenus();
  void BuildToolBar();
  void BuildKeys();
  void BuildStatusBar();
  // The restored (not maximised) size and place and the columns' widths and
  // order of the last run, or a first size that shows every column.
  void RestoreWindowState();
  void SaveWindowState() const;
  void Wire(QAction* action, Handler handler);
  // The handler as a command for a signal: run through RunCommand.
  std::function<void()> Command(Handler handler);
  // Runs a command; an error that escapes it is shown in an error box and the
  // program goes on with the window and the list as the command left them.
  void RunCommand(const std::function<void()>& command);
  // Runs a change of which entries the list holds or of their order, as one
  // change of the view, and shows the selection that the entries kept.
  void ReshapeList(const std::function<void()>& change);
  // Runs a change of the entries' fields in place, as one change of the view.
  void ChangeNames(const std::function<void()>& change);
  // Runs the dialog of a name rule. Its 确定 applies the rule that makeRule
  // makes of the dialog's options (ApplyNameRule); the report follows. True
  // when the rule changed the list: confirmed and not stopped.
  bool RunRuleDialog(RuleDialog& dialog, const QString& doing, const std::function<EntryRule()>& makeRule);
  // RunRuleDialog for a rule that is a step of a 方案: confirmed, the step
  // that makeStep makes of the dialog's options joins the steps.
  void RunStepDialog(RuleDialog& dialog, const QString& doing, const std::function<Step()>& makeStep);
  // What each step of a 方案 tells while it works ("正在转换").
  static QString StepDoing(const Step& step);
  // The 应用方案 submenu: the saved 方案 by name.
  void FillPresetMenu(QMenu& menu);
  // After the saved 方案 changed: the file manager's menu follows.
  void PresetsChanged();
  // Applies a rule to the list; a lengthy one with the busy pointer, its
  // progress under doing ("正在转换") and, after a second, a window whose 停止
  // ends it with no name changed. False when the rule could not be applied
  // (a message said why) and its dialog should stay open.
  bool ApplyNameRule(const std::function<EntryRule()>& makeRule, const QString& doing, RuleOutcome& outcome);
  void ShowListSelection();
  // After every change of the list: how many planned names clash, and why
  // the row under the pointer, or else the current row, would fail.
  void ShowConflicts();
  void ShowRowReason(int row);
  // Takes paths in with the busy pointer and adds what they hold to the list;
  // the paths that added nothing are then listed in one message, each with
  // why.
  void TakeIn(const std::vector<std::string>& paths, const std::string& currentFolder, const FolderOptions& options);
  // After every name rule: the counts it tells, and how many names it kept
  // because it could not change them soundly or could not read their files,
  // in one message; a stopped rule's word in the status bar.
  void ReportRuleOutcome(const RuleOutcome& outcome);
  // The status bar after a run that was stopped: how many entries it renamed.
  void ShowStoppedRun(std::size_t renamed);

  Interaction& ui_;
  const std::string appFolder_;
  RenameList list_;
  std::vector<std::string> ExtList;  // the filter's extensions
  bool SortAscending = false;        // the column sort's direction switch
  bool NaturalSort = false;          // the name columns sort in natural order; kept while the program runs
  bool UseRegex = false;             // the replacement's last choice, kept while the program runs
  ChineseData chineseData_;
  std::vector<Step> steps_;
  PresetStore presets_;
  ChineseConversionOptions chineseOptions_;  // the Chinese conversion's last choices, for its next opening
  TemplateChoice templateChoice_;            // the template rule's last choices and templates
  RenameListModel* model_;
  QTableView* LvFiles;
  QLabel* statusPanel_;
  QLabel* conflictPanel_;
  QLabel* reasonPanel_;
  std::size_t folderCount_ = 0;  // how many entries are folders, counted at every reshape
  int hoveredRow_ = -1;          // the row under the pointer, or -1
  QMenu* PMenu;
  bool showingSelection_ = false;
};

}  // namespace quenlo

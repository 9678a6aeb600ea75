/*
 * Runs the main window over one RenameList, list_, which RenameListModel shows in the table
 * LvFiles. Menus, toolbar and keys are built from the constant tables below. Every handler reaches
 * through Command and RunCommand, so a std::exception from a command ends in an error dialog.
 * Changes to which entries are listed go through ReshapeList, and name changes go through
 * ChangeNames. Both refresh the model and the status panels even when the change throws. The
 * selection is kept in list_ and mirrored to and from the view, and showingSelection_ stops the
 * two from echoing each other.
 */
#include "app/UFrmMain.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <exception>

#include "app/RenameListModel.h"
#include "app/Startup.h"
#include "core/fs/FileSystem.h"
#include "dialogs/FileNameText.h"
#include "dialogs/Interaction.h"
#include "dialogs/ProductInfo.h"
#include "dialogs/ProgramSettings.h"
#include "dialogs/ReportView.h"

namespace quenlo {

namespace {

// When a menu item is usable; kept in the item's data. A checkable item is
// always usable.
enum Enabled { Always, ListNotEmpty, EntrySelected, Checkable };

// One menu entry. handler is nullptr for separators and for the natural-sort item, whose toggled
// signal is wired by name in BuildMenus. enabled ends up in the action's data for
// ApplyEnabledStates.
struct MenuItem {
  const char* name;
  const char* caption;  // "-" for a separator
  void (TFrmMain::*handler)();
  Enabled enabled;
};

// A menu's object name, its caption, and its entries in display order.
struct MenuLayout {
  const char* name;
  const char* caption;
  std::initializer_list<MenuItem> items;
};

// Item names must be unique across all menus. BuildMenus and BuildKeys look actions up with
// findChild by name and use the first match.
const MenuLayout kMainMenus[] = {
    {"MenuFile",
     "文件(&F)",
     {{"MenuFile_AddFiles", "添加文件(&A)...", &TFrmMain::MenuFile_AddFilesClick, Always},
      {"MenuFile_AddFolder", "添加文件夹(&D)...", &TFrmMain::MenuFile_AddFolderClick, Always},
      {"N5", "-", nullptr, Always},
      {"MenuFile_Filter", "过虑文件(&F)", &TFrmMain::MenuFile_FilterClick, ListNotEmpty},
      {"MenuFile_Clear", "清空列表(&C)", &TFrmMain::MenuFile_ClearClick, ListNotEmpty},
      {"MenuFile_Export", "导出列表(&X)...", &TFrmMain::MenuFile_ExportClick, ListNotEmpty},
      {"N3", "-", nullptr, Always},
      {"MenuFile_Exit", "退出(&X)", &TFrmMain::MenuFile_ExitClick, Always}}},
    {"MenuEdit",
     "修改(&E)",
     {{"MenuEdit_Num", "数字编号(&M)", &TFrmMain::MenuEdit_NumClick, ListNotEmpty},
      {"MenuEdit_Replace", "字符替换(&R)", &TFrmMain::MenuEdit_ReplaceClick, ListNotEmpty},
      {"MenuEdit_Prefix", "前缀后缀(&P)", &TFrmMain::MenuEdit_PrefixClick, ListNotEmpty},
      {"MenuEdit_InsertDelete", "插入或删除字符(&I)...", &TFrmMain::MenuEdit_InsertDeleteClick, ListNotEmpty},
      {"MenuEdit_Capital", "字符大小写(&C)", &TFrmMain::MenuEdit_CapitalClick, ListNotEmpty},
      {"MenuEdit_Repair", "修复乱码文件名(&G)...", &TFrmMain::MenuEdit_RepairClick, ListNotEmpty},
      {"MenuEdit_Chinese", "中文转换(&Z)...", &TFrmMain::MenuEdit_ChineseClick, ListNotEmpty},
      {"MenuEdit_DateTime", "日期时间命名(&D)...", &TFrmMain::MenuEdit_DateTimeClick, ListNotEmpty},
      {"MenuEdit_ImportNames", "从列表导入新名称(&L)...", &TFrmMain::MenuEdit_ImportNamesClick, ListNotEmpty},
      {"MenuEdit_PadNumbers", "数字补零(&0)...", &TFrmMain::MenuEdit_PadNumbersClick, ListNotEmpty},
      {"MenuEdit_ResolveClashes", "解决重名(&U)...", &TFrmMain::MenuEdit_ResolveClashesClick, ListNotEmpty},
      {"N2", "-", nullptr, Always},
      {"MenuEdit_Rename", "手动修改文件名(&N)", &TFrmMain::MenuEdit_RenameClick, ListNotEmpty},
      {"MenuEdit_Ext", "修改扩展名(&E)", &TFrmMain::MenuEdit_ExtClick, ListNotEmpty},
      {"N6", "-", nullptr, Always},
      {"MenuEdit_Reset", "重置(&R)", &TFrmMain::MenuEdit_ResetClick, ListNotEmpty}}},
    {"MenuExec",
     "操作(&O)",
     {{"MenuExec_Run", "批理重命名(&R)", &TFrmMain::RunBatchRename, ListNotEmpty},
      {"MenuExec_Cancel", "撤消重命名(&C)", &TFrmMain::MenuExec_CancelClick, ListNotEmpty},
      {"N20", "-", nullptr, Always},
      {"MenuExec_NaturalSort", "自然顺序排序", nullptr, Checkable}}},
    {"MenuHelp",
     "帮助(&H)",
     {{"MenuHelp_Home", "官方主页(&W)", &TFrmMain::MenuHelp_HomeClick, Always},
      {"MenuHelp_Course", "使用教程(&H)", &TFrmMain::MenuHelp_CourseClick, Always},
      {"N19", "-", nullptr, Always},
      {"MenuHelp_About", "关于 Quenlo批量重命名(&A)...", &TFrmMain::MenuHelp_AboutClick, Always}}},
};

// The list's right-click menu. It reuses the main menus' handlers, so a popup item and its
// menu-bar twin do the same thing.
const MenuLayout kPopupMenu = {"PMenu",
                               "",
                               {{"PMenu_Filter", "过滤文件(&P)", &TFrmMain::MenuFile_FilterClick, ListNotEmpty},
                                {"PMenu_Clear", "清空列表(&C)", &TFrmMain::MenuFile_ClearClick, ListNotEmpty},
                                {"N12", "-", nullptr, Always},
                                {"PMenu_Del", "删除(&D)", &TFrmMain::PMenu_DelClick, EntrySelected},
                                {"PMenu_Open", "打开文件所在文件夹(&F)", &TFrmMain::PMenu_OpenClick, EntrySelected},
                                {"N4", "-", nullptr, Always},
                                {"PMenu_Num", "数字编号(&N)", &TFrmMain::MenuEdit_NumClick, ListNotEmpty},
                                {"PMenu_Replace", "字符替换", &TFrmMain::MenuEdit_ReplaceClick, ListNotEmpty},
                                {"PMenu_Prefix", "前缀后缀", &TFrmMain::MenuEdit_PrefixClick, ListNotEmpty},
                                {"PMenu_Capital", "字符大小写(&P)", &TFrmMain::MenuEdit_CapitalClick, ListNotEmpty},
                                {"PMenu_Ext", "修改扩展名(&E)", &TFrmMain::MenuEdit_ExtClick, ListNotEmpty},
                                {"PMenu_Rename", "手动修改文件名(&H)", &TFrmMain::MenuEdit_RenameClick, EntrySelected},
                                {"N7", "-", nullptr, Always},
                                {"PMenu_Reset", "重置(&R)", &TFrmMain::MenuEdit_ResetClick, ListNotEmpty},
                                {"N21", "-", nullptr, Always},
                                {"PMenu_NaturalSort", "自然顺序排序", nullptr, Checkable}}};

// name becomes the button widget's object name, and its action gets the same name plus "_Action".
// A null hint makes a divider.
struct ToolButton {
  const char* name;
  const char* hint;     // nullptr for a divider
  const char* picture;  // its SVG file in desktop/toolbar/, without the extension
  void (TFrmMain::*handler)();
};

// Order here is the order on the toolbar.
const ToolButton kToolButtons[] = {
    {"ToolButton1", "添加文件", "add-files", &TFrmMain::MenuFile_AddFilesClick},
    {"ToolButton20", "添加文件夹", "add-folder", &TFrmMain::MenuFile_AddFolderClick},
    {"ToolButton8", "文件过虑", "filter", &TFrmMain::MenuFile_FilterClick},
    {"ToolButton10", "清空", "clear", &TFrmMain::MenuFile_ClearClick},
    {"ToolButton16", nullptr, nullptr, nullptr},
    {"ToolButton2", "数字编号", "number", &TFrmMain::MenuEdit_NumClick},
    {"ToolButton3", "修改扩展名", "extension", &TFrmMain::MenuEdit_ExtClick},
    {"ToolButton4", "前缀后缀", "prefix-suffix", &TFrmMain::MenuEdit_PrefixClick},
    {"ToolButton5", "字符替换", "replace", &TFrmMain::MenuEdit_ReplaceClick},
    {"ToolButton6", "手动修改", "manual-rename", &TFrmMain::MenuEdit_RenameClick},
    {"ToolButton7", "字符大小写", "letter-case", &TFrmMain::MenuEdit_CapitalClick},
    {"ToolButton18", "修复乱码文件名", "repair-names", &TFrmMain::MenuEdit_RepairClick},
    {"ToolButton19", "中文转换", "chinese-text", &TFrmMain::MenuEdit_ChineseClick},
    {"ToolButton11", "重置", "reset", &TFrmMain::MenuEdit_ResetClick},
    {"ToolButton15", nullptr, nullptr, nullptr},
    {"ToolButton12", "执行", "run", &TFrmMain::RunBatchRename},
    {"ToolButton9", "撤消重命名", "undo", &TFrmMain::MenuExec_CancelClick},
    {"ToolButton17", nullptr, nullptr, nullptr},
    {"ToolButton14", "官方主页", "home-page", &TFrmMain::MenuHelp_HomeClick},
};

// Keys of the window's commands; the menus show them beside the items named.
// Clearing the list has no key: it only starts from a menu or the toolbar.
struct CommandKey {
  // The key, the names of the actions that display it, and the command it runs. Every name in
  // shownBy must exist as an action, since BuildKeys dereferences the lookup without checking it.
  QKeyCombination key;
  std::initializer_list<const char*> shownBy;
  void (TFrmMain::*handler)();
};

// F2 goes through RenameSelectedRow, so it renames only when exactly one row is selected.
const CommandKey kCommandKeys[] = {
    {Qt::Key_Delete, {"PMenu_Del"}, &TFrmMain::PMenu_DelClick},
    {Qt::Key_F2, {"MenuEdit_Rename", "PMenu_Rename"}, &TFrmMain::RenameSelectedRow},
    {Qt::CTRL | Qt::Key_O, {"MenuFile_AddFiles"}, &TFrmMain::MenuFile_AddFilesClick},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_O, {"MenuFile_AddFolder"}, &TFrmMain::MenuFile_AddFolderClick},
    {Qt::CTRL | Qt::Key_Z, {"MenuExec_Cancel"}, &TFrmMain::MenuExec_CancelClick},
    {Qt::CTRL | Qt::Key_R, {"MenuExec_Run"}, &TFrmMain::RunBatchRename},
};

// The restored window's first size shows every column; a screen smaller
// than that gets its whole free area.
constexpr QSize kFirstRestoredSize(1000, 600);
// A saved place counts when at least this much of the window lies on one
// screen, enough to take it by its title bar; otherwise the window is centred.
constexpr QSize kReachable(100, 50);

// True when any screen's free area shares at least 100 x 50 pixels with the window. A window saved
// at x = 1900 on a 1920-wide single screen shares 20 pixels at most, so it fails and gets centred.
bool OnSomeScreen(const QRect& window) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shared = screen->availableGeometry().intersected(window);
    if (shared.width() >= kReachable.width() && shared.height() >= kReachable.height()) return true;
  }
  return false;
}

// Keys in ProgramSettings, written by SaveWindowState and read back by RestoreWindowState.
const QString kRestoredGeometry = QStringLiteral("MainWindow/RestoredGeometry");
const QString kColumnWidths = QStringLiteral("MainWindow/ColumnWidths");
const QString kColumnOrder = QStringLiteral("MainWindow/ColumnOrder");

}  // namespace

// Order matters. BuildMenus must precede BuildKeys, which finds the menu actions by name.
// BuildList must precede RestoreWindowState, which reads LvFiles's header. The popup lambda in
// BuildList reads PMenu only when the menu is asked for, after BuildMenus has made it.
TFrmMain::TFrmMain(Interaction& ui, std::string appFolder, QWidget* parent)
    : QMainWindow(parent), ui_(ui), appFolder_(std::move(appFolder)) {
  setObjectName("FrmMain");
  setWindowTitle(kProductName + QStringLiteral("  客服：") + kContactNumber);
  setContextMenuPolicy(Qt::NoContextMenu);  // no toolbar toggling
  BuildList();
  BuildMenus();
  BuildToolBar();
  BuildKeys();
  BuildStatusBar();
  RestoreWindowState();
  FormCreate();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::BuildList() {
  model_ = new RenameListModel(list_, this);
  // Six starting widths, one for each of the model's columns in order.
  LvFiles =
      MakeReportView(this, "LvFiles", model_, QAbstractItemView::ExtendedSelection, {200, 100, 200, 100, 75, 300});
  QHeaderView* columns = LvFiles->horizontalHeader();
  columns->setSectionsClickable(true);
  // The columns can be put in another order; the last one takes the rest of
  // the width, and a double click on a column's edge fits it to its texts.
  columns->setSectionsMovable(true);
  columns->setStretchLastSection(true);
  connect(columns, &QHeaderView::sectionHandleDoubleClicked, LvFiles, &QTableView::resizeColumnToContents,
          Qt::UniqueConnection);
  // The click runs inside RunCommand, like the menu commands, so a failure in sorting is shown as
  // an error.
  connect(columns, &QHeaderView::sectionClicked, this,
          [this](int column) { RunCommand([this, column] { LvFilesColumnClick(column); }); });
  // The selection stays highlighted when the list loses the keyboard focus.
  QPalette palette = LvFiles->palette();
  // Copies the active highlight colours into the inactive group.
  for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  LvFiles->setPalette(palette);
  LvFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(LvFiles, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PMenu->popup(LvFiles->viewport()->mapToGlobal(pos)); });
  // Copies each view selection change into list_ through LvFilesSelectItem.
  connect(LvFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFrmMain::LvFilesSelectItem);
  // The reason a row would fail reaches the keyboard through the current row
  // and the pointer through the row under it.
  connect(LvFiles->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { ShowRowReason(current.row()); });
  LvFiles->setMouseTracking(true);
  connect(LvFiles, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
    hoveredRow_ = index.row();
    ShowRowReason(hoveredRow_);
  });
  connect(LvFiles, &QAbstractItemView::viewportEntered, this, [this] {
    hoveredRow_ = -1;
    ShowRowReason(-1);
  });
  // A double-click on a row renames it by hand; the view's activated signal
  // would fire on a single click on some desktops.
  connect(LvFiles, &QAbstractItemView::doubleClicked, this, Command(&TFrmMain::RenameSelectedRow));
  LvFiles->viewport()->setAcceptDrops(true);
  // The window's eventFilter receives the viewport's events, so files dropped on the list reach
  // the window.
  LvFiles->viewport()->installEventFilter(this);
  setCentralWidget(LvFiles);
}

void TFrmMain::BuildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(false);
  // A fixed width, so the conflict panel beside it does not move as the count text changes length.
  statusPanel_ = new QLabel(QStringLiteral(" 就绪"), bar);
  statusPanel_->setObjectName("StatusPanel");
  statusPanel_->setFixedWidth(300);
  bar->addWidget(statusPanel_);
  conflictPanel_ = new QLabel(bar);
  conflictPanel_->setObjectName("ConflictPanel");
  bar->addWidget(conflictPanel_);
  reasonPanel_ = new QLabel(bar);
  reasonPanel_->setObjectName("ReasonPanel");
  // Stretch 1 lets the reason panel take all width left over in the bar.
  bar->addWidget(reasonPanel_, 1);
  setStatusBar(bar);
}

void TFrmMain::RestoreWindowState() {
  const ProgramSettings settings;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, the free area is taken to be exactly the first size, at the origin.
  const QRect free = screen ? screen->availableGeometry() : QRect(QPoint(), kFirstRestoredSize);
  const QRect saved = settings.value(kRestoredGeometry).toRect();
  // The size is capped by the free area. A saved 1400 x 900 on a free area of 1280 x 1000 becomes
  // 1280 x 900, before the position is chosen.
  QRect restored(QPoint(), (saved.isValid() ? saved.size() : kFirstRestoredSize).boundedTo(free.size()));
  // The saved corner is tested with the capped size, which is the size the window will actually
  // have.
  if (saved.isValid() && OnSomeScreen(QRect(saved.topLeft(), restored.size())))
    restored.moveTopLeft(saved.topLeft());
  else
    restored.moveCenter(free.center());
  setGeometry(restored);

  // Values that are not what this program wrote are passed over.
  QHeaderView* columns = LvFiles->horizontalHeader();
  const QVariantList widths = settings.value(kColumnWidths).toList();
  // Widths are applied only when there is one per column, and only those that are numbers between
  // the header's minimum and 10000 pixels.
  if (widths.size() == columns->count())
    for (int column = 0; column < columns->count(); ++column) {
      bool number = false;
      const int width = widths[column].toInt(&number);
      if (number && width >= columns->minimumSectionSize() && width <= 10000) columns->resizeSection(column, width);
    }
  const QVariantList order = settings.value(kColumnOrder).toList();
  QList<int> logical;
  for (const QVariant& column : order) logical << column.toInt();
  QList<int> sorted = logical;
  std::sort(sorted.begin(), sorted.end());
  // The saved order is used only when it holds each column index exactly once. For six columns,
  // [2,0,1,3,4,5] sorts to 0..5 and passes, while [0,0,1,2,3,4] or a list of five fails.
  bool permutation = sorted.size() == columns->count();
  for (int i = 0; permutation && i < sorted.size(); ++i) permutation = sorted[i] == i;
  if (permutation)
    for (int visual = 0; visual < logical.size(); ++visual)
      columns->moveSection(columns->visualIndex(logical[visual]), visual);
}

void TFrmMain::SaveWindowState() const {
  ProgramSettings settings;
  // normalGeometry keeps the un-maximized size and place, so a window closed while maximized does
  // not reopen at screen size.
  settings.setValue(kRestoredGeometry, normalGeometry());
  const QHeaderView* columns = LvFiles->horizontalHeader();
  QVariantList widths, order;
  for (int column = 0; column < columns->count(); ++column) {
    widths << columns->sectionSize(column);
    // Records, for each visual position, which logical column stands there. This is the form
    // RestoreWindowState reads back.
    order << columns->logicalIndex(column);
  }
  settings.setValue(kColumnWidths, widths);
  settings.setValue(kColumnOrder, order);
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  // Saves before the base class handles the event, while the header and geometry still hold their
  // final values.
  SaveWindowState();
  QMainWindow::closeEvent(event);
}

void TFrmMain::BuildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName("MainMenu1");
  setMenuBar(bar);
  PMenu = new QMenu(this);
  const auto fill = [this](QMenu* menu, const MenuLayout& layout) {
    menu->setObjectName(layout.name);
    for (const MenuItem& item : layout.items) {
      QAction* action = std::string_view(item.caption) == "-" ? menu->addSeparator()
                                                              : menu->addAction(QString::fromUtf8(item.caption));
      action->setObjectName(item.name);
      // The Enabled value rides in the action's data. Separators carry Always, so
      // ApplyEnabledStates leaves them alone.
      action->setData(item.enabled);
      action->setCheckable(item.enabled == Checkable);
      // Wire connects nothing for a null handler.
      Wire(action, item.handler);
    }
  };
  for (const MenuLayout& layout : kMainMenus) fill(bar->addMenu(QString::fromUtf8(layout.caption)), layout);
  fill(PMenu, kPopupMenu);
  // Enabled states are worked out each time a menu drops down, against the list as it is at that
  // moment.
  connect(findChild<QMenu*>("MenuFile"), &QMenu::aboutToShow, this, &TFrmMain::MenuFileClick);
  connect(findChild<QMenu*>("MenuEdit"), &QMenu::aboutToShow, this, &TFrmMain::MenuEditClick);
  connect(findChild<QMenu*>("MenuExec"), &QMenu::aboutToShow, this, &TFrmMain::MenuExecClick);
  connect(PMenu, &QMenu::aboutToShow, this, &TFrmMain::PMenuPopup);
  // The natural order: one choice shown by two items.
  for (const char* name : {"MenuExec_NaturalSort", "PMenu_NaturalSort"})
    connect(findChild<QAction*>(name), &QAction::toggled, this, &TFrmMain::NaturalSortToggle);
}

void TFrmMain::BuildToolBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName("ToolBar1");
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(16, 16));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setFixedHeight(26);
  for (const ToolButton& button : kToolButtons) {
    // Pictures come from ToolbarPicture's built-in resources, at 16 and 32 pixels.
    QAction* action = button.hint ? bar->addAction(ToolbarPicture(button.picture), QString::fromUtf8(button.hint))
                                  : bar->addSeparator();
    action->setObjectName(QString::fromLatin1(button.name) + "_Action");
    // The toolbar makes a widget for dividers too, so the lookup is not null for any table entry.
    QWidget* widget = bar->widgetForAction(action);
    widget->setObjectName(button.name);
    if (button.hint) {
      // The fixed size keeps the buttons evenly spaced within the toolbar's fixed 26-pixel height.
      widget->setFixedSize(25, 24);
      Wire(action, button.handler);
    }
  }
  addToolBar(Qt::TopToolBarArea, bar);
}

// A menu disables its items when it drops down, and a disabled item would
// ignore its key until the menu drops down again; so the window itself takes
// the keys, and the items only show them.
void TFrmMain::BuildKeys() {
  const auto listen = [this](QKeySequence key, QWidget* on, Qt::ShortcutContext context, Handler handler) {
    // Each shortcut is parented to the widget it listens on, which owns it. Its command runs
    // through Command like a menu click.
    connect(new QShortcut(key, on, nullptr, nullptr, context), &QShortcut::activated, this, Command(handler));
  };
  for (const CommandKey& command : kCommandKeys) {
    listen(command.key, this, Qt::WindowShortcut, command.handler);
    for (const char* item : command.shownBy) {
      QAction* action = findChild<QAction*>(item);
      // The action only displays the key. The QShortcut made above does the work, whether the
      // action is enabled or not.
      action->setShortcut(command.key);
      action->setShortcutContext(Qt::WidgetShortcut);  // shown beside the caption, never taken from the window
    }
  }
  // Enter on the list renames its one selected row.
  for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
    listen(enter, LvFiles, Qt::WidgetShortcut, &TFrmMain::RenameSelectedRow);
}

void TFrmMain::Wire(QAction* action, Handler handler) {
  if (handler) connect(action, &QAction::triggered, this, Command(handler));
}

// Returns a slot that runs the member handler on this window inside RunCommand. The handler must
// be non-null.
std::function<void()> TFrmMain::Command(Handler handler) {
  return [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); };
}

void TFrmMain::RunCommand(const std::function<void()>& command) {
  // Only std::exception is caught and shown. Anything else propagates to the event loop.
  try {
    command();
  } catch (const std::exception& error) {
    ShowError(ui_, this, error);
  }
}

// BeginReshape is called before the change, and the matching end runs from Finish's destructor.
// The model reset is therefore closed even when change throws, and the exception still reaches
// RunCommand afterwards.
void TFrmMain::ReshapeList(const std::function<void()>& change) {
  model_->BeginReshape();
  struct Finish {
    TFrmMain* window;
    ~Finish() {
      window->model_->EndReshape();
      // The folder count is computed again from scratch, because a reshape may add or remove
      // folders anywhere in the list.
      window->folderCount_ = 0;
      for (std::size_t pos = 0; pos < window->list_.Count(); ++pos)
        window->folderCount_ += window->list_.EntryAt(pos).IsFolder;
      // Reset because row numbers no longer mean the same entries.
      window->hoveredRow_ = -1;
      // A model reset clears the view's selection, so the rows selected in list_ are selected
      // again.
      window->ShowListSelection();
      window->ShowConflicts();
    }
  } finish{this};
  change();
}

void TFrmMain::ChangeNames(const std::function<void()>& change) {
  struct Finish {
    TFrmMain* window;
    ~Finish() {
      // FieldsChanged checks conflicts again and repaints every row, without the reset that
      // ReshapeList does.
      window->model_->FieldsChanged();
      window->ShowConflicts();
    }
  } finish{this};
  change();
}

void TFrmMain::ShowConflicts() {
  const PlanConflicts::Count count = model_->Conflicts();
  QString text;
  if (count.conflicts > 0)
    text = (count.complete ? QStringLiteral(" %1 个新文件名冲突") : QStringLiteral(" 至少 %1 个新文件名冲突"))
               .arg(count.conflicts);
  conflictPanel_->setText(text);
  ShowRowReason(hoveredRow_);
}

// The row under the pointer, or else the current row.
void TFrmMain::ShowRowReason(int row) {
  // An out-of-range row, including the -1 used for "none hovered", falls back to the current row.
  // If that is also invalid, Reason returns empty.
  if (row < 0 || row >= model_->rowCount()) row = LvFiles->currentIndex().row();
  reasonPanel_->setText(model_->Reason(row));
}

void TFrmMain::ShowListSelection() {
  if (list_.SelectedCount() == 0) return;
  QItemSelection selection;
  const std::size_t count = list_.Count();
  // Each run of consecutive selected rows becomes one range. Rows 1, 2, 3 and 7 become the ranges
  // 1-3 and 7, so a large selection is applied in one call.
  for (std::size_t top = 0; top < count;) {
    if (!list_.IsSelected(top)) {
      ++top;
      continue;
    }
    std::size_t bottom = top;
    while (bottom + 1 < count && list_.IsSelected(bottom + 1)) ++bottom;
    selection.select(model_->index(static_cast<int>(top), 0), model_->index(static_cast<int>(bottom), 0));
    top = bottom + 1;
  }
  // Set while the view is updated, so LvFilesSelectItem does not write this selection back into
  // list_.
  showingSelection_ = true;
  LvFiles->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  showingSelection_ = false;
}

void TFrmMain::RenameSelectedRow() {
  // Does nothing unless exactly one entry is selected, so Enter, F2 and double-click never rename
  // several rows at once.
  if (list_.SelectedCount() == 1) MenuEdit_RenameClick();
}

void TFrmMain::FormCreate() {
  ExtList.clear();
  RefreshStatusBar();
}

void TFrmMain::RefreshStatusBar() {
  // Capped in case folderCount_ is larger than the list. With 10 entries of which 3 are folders,
  // this reads " 7 个文件，3 个文件夹".
  const std::size_t folders = std::min(folderCount_, list_.Count());
  QString text = list_.Count() == 0 ? QStringLiteral(" 就绪...")
                 : folders == 0     ? QStringLiteral(" %1 个文件").arg(list_.Count())
                                : QStringLiteral(" %1 个文件，%2 个文件夹").arg(list_.Count() - folders).arg(folders);
  // A selection replaces the totals with the selected count.
  if (list_.SelectedCount() > 0) text = QStringLiteral(" 选定 %1 个文件").arg(list_.SelectedCount());
  statusPanel_->setText(text);
}

namespace {
void ApplyEnabledStates(QMenu* menu, const RenameList& list) {
  for (QAction* action : menu->actions()) {
    // Always and Checkable items keep whatever state they have.
    switch (action->data().toInt()) {
      case ListNotEmpty: action->setEnabled(list.Count() > 0); break;
      case EntrySelected: action->setEnabled(list.SelectedCount() > 0); break;
      default: break;
    }
  }
}
}  // namespace

void TFrmMain::MenuFileClick() { ApplyEnabledStates(findChild<QMenu*>("MenuFile"), list_); }
void TFrmMain::MenuEditClick() { ApplyEnabledStates(findChild<QMenu*>("MenuEdit"), list_); }
void TFrmMain::MenuExecClick() { ApplyEnabledStates(findChild<QMenu*>("MenuExec"), list_); }
void TFrmMain::PMenuPopup() { ApplyEnabledStates(PMenu, list_); }

void TFrmMain::MenuFile_AddFilesClick() {
  const QStringList picked = ui_.PickFiles(this);
  if (picked.isEmpty()) return;
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(picked.size()));
  // encodeName turns each picked name into the file system's bytes, which is the form RenameList
  // stores.
  for (const QString& path : picked) paths.push_back(QFile::encodeName(path).toStdString());
  ReshapeList([&] { list_.AddFiles(paths); });
  // ReshapeList does not update the status text, so each command that changes the list calls this
  // afterwards.
  RefreshStatusBar();
}

void TFrmMain::MenuFile_ClearClick() {
  ReshapeList([&] { list_.Clear(); });
  RefreshStatusBar();
}

void TFrmMain::MenuFile_ExitClick() { close(); }

void TFrmMain::PMenu_DelClick() {
  const std::size_t selected = list_.SelectedCount();
  if (selected == 0) return;
  // With one entry selected, the question names it; with several, it gives only the count.
  const RenameEntry& first = *list_.FirstSelected();
  const bool yes =
      selected == 1
          ? ui_.Ask(this, QStringLiteral("确认文件删除？"),
                    QStringLiteral("确实要将这“%1”从列表中移除吗？").arg(FileNameText(first.OldName + first.OldExt)))
          : ui_.Ask(this, QStringLiteral("确认删除多个文件？"),
                    QStringLiteral("确实要将这 %1 个文件从列表中移除吗？").arg(selected));
  if (!yes) return;
  ReshapeList([&] { list_.RemoveSelected(); });
  RefreshStatusBar();
}

void TFrmMain::PMenu_OpenClick() {
  const RenameEntry* entry = list_.FirstSelected();
  if (!entry) return;
  // Checks that the entry's folder still exists before asking the file manager.
  const std::string& folder = entry->Location.str();
  if (!fs::FolderExists(folder)) {
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"), QStringLiteral("文件夹不存在。"));
    return;
  }
  // A folder's entry opens the folder that holds it, with the folder selected.
  const std::string path = entry->OldFullPath();
  // The path to select is passed only while the entry still exists as the same kind, file or
  // folder. Otherwise an empty string is passed.
  ui_.ShowInFileManager(FileNameText(folder), fs::ExistsAs(path, entry->IsFolder) ? FileNameText(path) : QString());
}

void TFrmMain::LvFilesSelectItem(const QItemSelection& selected, const QItemSelection& deselected) {
  // Ignores the echo of ShowListSelection's own update.
  if (showingSelection_) return;
  const auto mark = [this](const QItemSelection& ranges, bool state) {
    for (const QItemSelectionRange& range : ranges)
      for (int row = range.top(); row <= range.bottom(); ++row) list_.SetSelected(static_cast<std::size_t>(row), state);
  };
  // Deselected ranges are applied before selected ones.
  mark(deselected, false);
  mark(selected, true);
  RefreshStatusBar();
}

}  // namespace quenlo

#pragma once

#include <QLabel>
#include <QMenu>
#include <QTableView>

#include "app/UFrmMain.h"
#include "support/ListFields.h"
#include "support/PinnedConfigHome.h"
#include "support/ScriptedInteraction.h"
#include "support/TestDir.h"
#include "support/ViewTexts.h"

// A main window whose person is scripted and whose history lives in a fresh
// temporary folder; its settings live in configHome, by default a fresh
// folder of its own.
struct MainWindowFixture {
  explicit MainWindowFixture(const std::string& configHome = {})
      : config(configHome.empty() ? dir.Path("config") : configHome) {}

  TestDir dir;
  PinnedConfigHome config;
  ScriptedInteraction ui;
  quenlo::TFrmMain window{ui, dir.Path()};

  QTableView* List() { return window.findChild<QTableView*>("LvFiles"); }
  QString Status() { return window.findChild<QLabel*>("StatusPanel")->text(); }
  QAction* Item(const char* name) { return window.findChild<QAction*>(name); }

  // What the list shows in the given columns, row by row.
  QStringList Rows(std::initializer_list<int> columns, const QString& between = {}) {
    return RowTexts(*List()->model(), columns, between);
  }
  // The list's own field of one column, entry by entry.
  QStringList Fields(quenlo::Column column) {
    QStringList texts;
    for (const std::string& field : ::Fields(window.List(), column)) texts << QString::fromStdString(field);
    return texts;
  }
  // The planned names, their name and extension joined by between.
  QStringList PlannedNames(const QString& between = {}) {
    QStringList names;
    for (std::size_t i = 0; i < window.List().Count(); ++i) {
      const quenlo::RenameEntry& e = window.List().EntryAt(i);
      names << QString::fromStdString(e.NewName) + between + QString::fromStdString(e.NewExt);
    }
    return names;
  }

  // Adds the paths through the add-files command, as a pick in the file dialog.
  void Add(const QStringList& paths) {
    ui.picks.push_back(paths);
    window.MenuFile_AddFilesClick();
  }
  void AddNumbered(int count, const QString& folder = "/nowhere/") {
    QStringList paths;
    for (int i = 0; i < count; ++i) paths << folder + QString("file%1.txt").arg(i);
    Add(paths);
  }
  void Select(std::initializer_list<int> rows) {
    for (int row : rows)
      List()->selectionModel()->select(List()->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Opens a menu as the user would, so that its drop-down handler runs.
  QMenu* Open(const char* menu) {
    QMenu* m = window.findChild<QMenu*>(menu);
    emit m->aboutToShow();
    return m;
  }
};

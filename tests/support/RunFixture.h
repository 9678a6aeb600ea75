#pragma once

#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/history/History.h"
#include "core/list/PathIntake.h"
#include "core/run/BatchRename.h"
#include "core/run/Undo.h"
#include "support/TestDir.h"

// A fresh program folder (app/) and a fresh folder of the user's files
// (files/), for batch runs and their undo on real files.
struct RunFixture {
  using Plans = std::initializer_list<std::pair<std::string, std::string>>;
  using Tree = std::map<std::string, std::string>;

  TestDir dir;
  std::string app = dir.MakeFolder("app");

  // Lists files/ + each old name (created with its own name as its content,
  // unless create is false) with the new file name planned for it.
  void Plan(quenlo::RenameList& list, Plans plans, bool create = true) {
    for (const auto& [oldName, newName] : plans) {
      list.AddFiles({create ? dir.Touch("files/" + oldName, oldName) : dir.Path("files/" + oldName)});
      quenlo::RenameEntry& entry = list.EntryAt(list.Count() - 1);
      const quenlo::SplitPath parts = quenlo::SplitFilePath(newName);
      entry.NewName = parts.Folder + parts.Name;
      entry.NewExt = parts.Ext;
    }
  }
  // A whole batch run of the plans at the given time.
  void Run(std::time_t when, Plans plans) {
    quenlo::RenameList list;
    Plan(list, plans);
    quenlo::BatchRenameFiles(list, app, when);
  }
  std::string Content(const std::string& name) const { return dir.Read("files/" + name); }

  // Lists all of files/, every folder below it as an entry of its own before
  // what it holds, as the add-folder command does with all boxes checked.
  void TakeTree(quenlo::RenameList& list) {
    quenlo::TakeInPaths(list, {dir.Path("files")}, "", {.Subfolders = true, .Folders = true, .Hidden = true});
  }
  // Plans the new name (with its extension) of the entry of files/ + name.
  void PlanName(quenlo::RenameList& list, const std::string& name, const std::string& newName) const {
    for (std::size_t pos = 0; pos < list.Count(); ++pos) {
      quenlo::RenameEntry& entry = list.EntryAt(pos);
      if (entry.OldFullPath() != dir.Path("files/" + name)) continue;
      const quenlo::SplitPath parts = quenlo::SplitFilePath(newName);
      entry.NewName = entry.IsFolder ? newName : parts.Name;
      entry.NewExt = entry.IsFolder ? "" : parts.Ext;
      return;
    }
    throw std::logic_error(name + " is not listed");
  }
  // Everything under files/, by its path there: "folder", a file's content, or
  // where a link leads; links are not followed.
  Tree Snapshot() const {
    Tree tree;
    const std::filesystem::path root = dir.Path("files");
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
      const std::string name = item.path().lexically_relative(root).string();
      tree[name] = item.is_symlink()     ? "-> " + std::filesystem::read_symlink(item.path()).string()
                   : item.is_directory() ? "folder"
                                         : dir.Read("files/" + name);
    }
    return tree;
  }

  // A batch run of the list, then the undo of its whole log: what files/
  // held after each, how many entries the run left, the old names its log
  // recorded, and whether the undo restored every one.
  struct RoundTrip {
    Tree afterRun;
    std::size_t left = 0;
    std::vector<std::string> logged;
    bool undone = false;
    Tree afterUndo;
  };
  RoundTrip RunAndUndo(quenlo::RenameList& list, std::time_t when = 1273000000) {
    RoundTrip trip;
    quenlo::BatchRenameFiles(list, app, when);
    trip.afterRun = Snapshot();
    trip.left = list.Count();
    const std::string stamp = quenlo::HistoryStamp(when);
    std::vector<quenlo::UndoRow> rows = quenlo::UndoRowsOf(quenlo::ReadHistoryLog(app, stamp));
    for (const quenlo::UndoRow& row : rows) trip.logged.push_back(row.OldNameExt());
    trip.undone = quenlo::UndoRows(rows, app, stamp) && rows.empty();
    trip.afterUndo = Snapshot();
    return trip;
  }
};

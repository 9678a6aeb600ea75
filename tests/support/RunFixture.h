#pragma once

#include <ctime>
#include <initializer_list>
#include <string>
#include <utility>

#include "BatchRename.h"
#include "TestDir.h"

// A fresh program folder (app/) and a fresh folder of the user's files
// (files/), for batch runs and their undo on real files.
struct RunFixture {
  using Plans = std::initializer_list<std::pair<std::string, std::string>>;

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
};

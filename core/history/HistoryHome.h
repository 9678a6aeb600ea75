#pragma once

#include <string>

namespace quenlo {

// The folder that holds the history files, with its trailing separator:
//   - programFolder (the executable's folder) when this process may write
//     there, so that a program in a folder of its own keeps its history beside
//     itself;
//   - else the program's folder in the user's data home: xdgDataHome +
//     "/quenlo-rename/" when that value is an absolute path, otherwise home +
//     "/.local/share/quenlo-rename/";
//   - programFolder all the same when neither value is an absolute path, so
//     that a run reports why it cannot keep its history there.
// The environment's values are passed in; nullptr stands for an unset one.
std::string HistoryHome(const std::string& programFolder, const char* xdgDataHome, const char* home);

// Creates the history's home (a folder with its trailing separator) with the
// folders missing on the way, private to the user (mode 0700) as data folders
// are; nothing when it exists. Throws HistoryError when one cannot be created.
void MakeHistoryHome(const std::string& home);

// Creates one folder of the history; one that another process made meanwhile
// serves as well. Throws HistoryError when it cannot be created.
void MakeHistoryFolderAt(const std::string& folder, unsigned mode = 0777);

}  // namespace quenlo

/*
 * Chooses the folder that holds the history: the program's folder when writable, else a
 * "quenlo-rename" folder under XDG_DATA_HOME or HOME's ".local/share". MakeHistoryHome then
 * creates any folders missing on its path.
 */
#include "HistoryHome.h"

#include <cerrno>
#include <vector>

#include "FileSystem.h"
#include "History.h"
#include "Text.h"

namespace quenlo {

namespace {

bool IsAbsolute(const char* path) { return path && path[0] == kPathSeparator; }

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

}  // namespace

std::string HistoryHome(const std::string& programFolder, const char* xdgDataHome, const char* home) {
  if (fs::CheckWritable(programFolder) == 0) return WithSeparator(programFolder);
  std::string dataHome;
  if (IsAbsolute(xdgDataHome))
    dataHome = xdgDataHome;
  else if (IsAbsolute(home))
    dataHome = WithSeparator(home) + ".local/share";
  else
    return WithSeparator(programFolder);
  return WithSeparator(dataHome) + "quenlo-rename/";
}

void MakeHistoryHome(const std::string& home) {
  std::vector<std::string> missing;  // deepest first
  // Walks up until a folder exists or only "/" is left. For "/a/b/c/" with only "/a" present,
  // missing becomes "/a/b/c", "/a/b".
  for (std::string folder = home; folder.size() > 1 && !fs::FolderExists(folder);) {
    if (folder.back() == kPathSeparator) folder.pop_back();
    missing.push_back(folder);
    folder.erase(folder.rfind(kPathSeparator) + 1);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const int error = fs::MakeFolder(*it, 0700);
    // EEXIST is accepted because another process may create the folder meanwhile.
    if (error != 0 && error != EEXIST) throw HistoryError("创建历史记录文件夹失败", *it, error);
  }
}

}  // namespace quenlo

/*
 * Chooses the folder that holds the history files, and creates it together with every folder
 * missing on the way to it.
 */
#include "core/history/HistoryHome.h"

#include <cerrno>
#include <vector>

#include "core/fs/FileSystem.h"
#include "core/history/History.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

bool IsAbsolute(const char* path) { return path && path[0] == kPathSeparator; }

}  // namespace

std::string HistoryHome(const std::string& programFolder, const char* xdgDataHome, const char* home) {
  if (fs::CheckWritable(programFolder) == 0) return WithTrailingSeparator(programFolder);
  std::string dataHome;
  if (IsAbsolute(xdgDataHome))
    dataHome = xdgDataHome;
  else if (IsAbsolute(home))
    dataHome = WithTrailingSeparator(home) + ".local/share";
  else
    return WithTrailingSeparator(programFolder);
  return WithTrailingSeparator(dataHome) + "quenlo-rename/";
}

void MakeHistoryHome(const std::string& home) {
  std::vector<std::string> missing;  // deepest first
  // Walks up from home until it reaches a folder that exists or the root. For example, with "/a/"
  // existing, "/a/b/" loses its separator, "/a/b" is recorded, and the walk stops at "/a/".
  for (std::string folder = home; folder.size() > 1 && !fs::FolderExists(folder);) {
    if (folder.back() == kPathSeparator) folder.pop_back();
    missing.push_back(folder);
    folder.erase(folder.rfind(kPathSeparator) + 1);
  }
  // Creates the folders outermost first, since each one needs its parent to exist.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) MakeHistoryFolderAt(*it, 0700);
}

void MakeHistoryFolderAt(const std::string& folder, unsigned mode) {
  const int error = fs::MakeFolder(folder, mode);
  if (error != 0 && error != EEXIST) throw HistoryError("创建历史记录文件夹失败", folder, error);
}

}  // namespace quenlo

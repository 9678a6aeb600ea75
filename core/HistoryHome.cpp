#include "HistoryHome.h"

#include "FileSystem.h"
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

}  // namespace quenlo

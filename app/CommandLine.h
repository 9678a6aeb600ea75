#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quenlo {

class PresetStore;

// What the program was asked to do on its command line:
//   quenlo-rename [PATH...]                 the paths listed
//   quenlo-rename --items [PATH...]         each path listed as itself, a folder too
//                                           (a file manager's selection)
//   quenlo-rename --preset NAME [PATH...]   and the saved 方案 applied to them
//   quenlo-rename --list-presets            the names of the saved 方案 printed
//   quenlo-rename --update-service-menu     the file manager's 方案 submenu rewritten
// "--" ends the options: every word after it is a path.
struct CommandLine {
  bool listPresets = false;
  bool updateServiceMenu = false;
  bool items = false;
  std::optional<std::string> preset;
  std::vector<std::string> paths;
  std::string fault;  // why the line cannot be followed; empty when it can
};

CommandLine ReadCommandLine(const std::vector<std::string>& words);

// The work of the command line that needs no window: printing the names,
// refusing an unknown 方案 (with the known ones), rewriting the submenu.
// Returns the exit status when the program ends here, nothing when the
// window opens.
std::optional<int> RunWithoutWindow(const CommandLine& line, const PresetStore& presets);

// Rewrites the file manager's submenu "用方案重命名" for the saved 方案, in
// the user's data folder ($XDG_DATA_HOME, by default under home), when the
// rename action is installed for the user or the system.
void RewritePresetServiceMenu(const PresetStore& presets);

}  // namespace quenlo

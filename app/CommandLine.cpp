/*
 * Turns the argument words into a CommandLine, then carries out what ends the program before any
 * window opens. RunWithoutWindow reads ReadCommandLine's result. A fault exits with status 2.
 * Otherwise the submenu rewrite, the name listing and the preset check run in that order, so the
 * first one that applies decides the exit status.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>

#include "core/presets/PresetStore.h"
#include "core/presets/ServiceMenu.h"

namespace quenlo {

CommandLine ReadCommandLine(const std::vector<std::string>& words) {
  CommandLine line;
  // Cleared by "--". After that, a word such as "--items" is read as a path.
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (options && word == "--") {
      options = false;
    } else if (options && word == "--list-presets") {
      line.listPresets = true;
    } else if (options && word == "--items") {
      line.items = true;
    } else if (options && word == "--update-service-menu") {
      line.updateServiceMenu = true;
    } else if (options && word == "--preset") {
      // When "--preset" is the last word, there is no name to take. Reading stops at once, and
      // RunWithoutWindow turns the fault into exit status 2.
      if (i + 1 == words.size()) {
        line.fault = "--preset 后面需要方案名称";
        return line;
      }
      // The pre-increment consumes the name so it is not also taken as a path. Given "--preset a
      // --preset b", the name kept is "b".
      line.preset = words[++i];
    } else {
      line.paths.push_back(word);
    }
  }
  return line;
}

std::optional<int> RunWithoutWindow(const CommandLine& line, const PresetStore& presets) {
  if (!line.fault.empty()) {
    std::fprintf(stderr, "quenlo-rename: %s\n", line.fault.c_str());
    return 2;
  }
  // A PresetError from any step becomes status 1 with its message. Other exceptions pass on to the
  // caller.
  try {
    if (line.updateServiceMenu) {
      RewritePresetServiceMenu(presets);
      return 0;
    }
    if (line.listPresets) {
      for (const std::string& name : presets.Names()) std::printf("%s\n", name.c_str());
      return 0;
    }
    if (line.preset && !presets.Exists(*line.preset)) {
      std::fprintf(stderr, "quenlo-rename: 没有名为“%s”的方案。已保存的方案：\n", line.preset->c_str());
      for (const std::string& name : presets.Names()) std::fprintf(stderr, "  %s\n", name.c_str());
      return 1;
    }
  } catch (const PresetError& error) {
    std::fprintf(stderr, "quenlo-rename: %s\n", error.what());
    return 1;
  }
  return std::nullopt;
}

void RewritePresetServiceMenu(const PresetStore& presets) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // XDG_DATA_HOME counts only when it is an absolute path. Otherwise HOME + "/.local/share" is
  // used, or "/.local/share" alone when HOME is unset too.
  const std::string userData =
      dataHome && dataHome[0] == '/' ? std::string(dataHome) : std::string(home ? home : "") + "/.local/share";
  const std::string servicemenus = userData + "/kio/servicemenus/";
  UpdatePresetServiceMenu(servicemenus,
                          {servicemenus + "quenlo-rename.desktop", "/usr/share/kio/servicemenus/quenlo-rename.desktop"},
                          presets.Names());
}

}  // namespace quenlo

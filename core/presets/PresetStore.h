#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/presets/PresetFile.h"

namespace quenlo {

// The folder of the saved 方案, with its trailing separator:
// $XDG_CONFIG_HOME/quenlo-rename/presets/, by default under home's .config.
// configHome and home are the environment's values, null when unset.
std::string PresetFolder(const char* configHome, const char* home);

// Why name cannot name a 方案, in the user's words; empty when it can. A
// name is the name of its file, so it holds no "/" and is not too long.
std::string PresetNameFault(std::string_view name);

// Creates folder and every missing folder above it, for this user alone.
// Throws PresetError.
void CreateFolders(const std::string& folder);

// A 方案 file on its own, outside the folder (export and import). Writing goes
// through a temporary file beside path and a rename, so a crash never leaves
// half a file. Both throw PresetError with the reason (the system's words for
// a failure of the disk).
void WritePresetFile(const std::string& path, const Preset& preset);
Preset ReadPresetFile(const std::string& path);

// The saved 方案: one file per 方案 in a folder, named after it ("name.json").
class PresetStore {
 public:
  explicit PresetStore(std::string folder) : folder_(std::move(folder)) {}

  const std::string& Folder() const { return folder_; }

  // The names of the saved 方案, usable or not, in byte order.
  std::vector<std::string> Names() const;
  bool Exists(const std::string& name) const;

  // The 方案 called name, named so whatever its file says. Throws PresetError.
  Preset Load(const std::string& name) const;

  // The 方案 that can be used, and those that cannot, each with its name and
  // the reason.
  struct Loaded {
    std::vector<Preset> Usable;
    std::vector<std::pair<std::string, std::string>> Refused;
  };
  Loaded LoadAll() const;

  // Saves the 方案 under its name, replacing one of that name; creates the
  // folder when it is missing. Throws PresetError.
  void Save(const Preset& preset) const;
  // Throws PresetError.
  void Remove(const std::string& name) const;
  // Gives a saved 方案 another name, which no other 方案 has. Throws PresetError.
  void Rename(const std::string& from, const std::string& to) const;

 private:
  std::string PathOf(const std::string& name) const { return folder_ + name + ".json"; }

  std::string folder_;
};

}  // namespace quenlo

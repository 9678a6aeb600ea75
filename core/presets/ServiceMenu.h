#pragma once

#include <string>
#include <vector>

namespace quenlo {

// The file manager's (Dolphin's) submenu "用方案重命名": one entry per saved
// 方案, each starting program (a command in the Exec line's quoting) with
// --preset and the chosen files.
std::string PresetServiceMenuText(const std::vector<std::string>& presetNames, const std::string& program);

// The command that the installed rename action runs, as its Exec line in
// actionFile writes it, without the files; empty when there is none.
std::string ActionProgram(const std::string& actionFile);

// Rewrites the submenu's file in servicemenus (the user's folder of the file
// manager's actions) for the 方案 named, when the rename action is installed
// (actionFiles: where it may be, the user's own first): beside it, with the
// program it starts, runnable as the file manager requires. With no 方案 the
// file is removed. Nothing happens without the action. Throws PresetError
// when the disk refuses.
void UpdatePresetServiceMenu(const std::string& servicemenus, const std::vector<std::string>& actionFiles,
                             const std::vector<std::string>& presetNames);

}  // namespace quenlo

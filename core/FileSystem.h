#pragma once

#include <string>

namespace quenlo::fs {

// Every call of this program that touches the disk goes through this unit.

// True when something that is not a folder exists at path.
bool FileExists(const std::string& path);
// True when a folder exists at path.
bool FolderExists(const std::string& path);

}  // namespace quenlo::fs

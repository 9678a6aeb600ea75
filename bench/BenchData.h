#pragma once

#include <cstdio>
#include <string>
#include <vector>

// count paths of typical camera-style names, spread round-robin over folders
// folders (so that consecutive paths lie in different folders).
inline std::vector<std::string> TypicalPaths(std::size_t count, std::size_t folders, std::size_t offset = 0) {
  std::vector<std::string> paths;
  paths.reserve(count);
  char name[128];
  for (std::size_t i = offset; i < offset + count; ++i) {
    std::snprintf(name, sizeof name, "/home/user/Pictures/2023/album-%04zu/IMG_%05zu.JPG", i % folders, i / folders);
    paths.emplace_back(name);
  }
  return paths;
}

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

// count paths of mixed ASCII and Chinese names in a scrambled order, over
// 1000 folders and a handful of extensions that differ in letter case too.
inline std::vector<std::string> MixedPaths(std::size_t count) {
  static const char* const kPatterns[] = {"IMG_%07zu",   "照片%zu",     "旅行_北京_%zu", "report-%zu final",
                                          "中文文档%zu", "阿里巴巴%zu", "Zebra%zu",      "爸爸的相册_%zu"};
  static const char* const kExts[] = {".jpg", ".JPG", ".png", ".txt", ".doc", "", ".Jpg", ".mp4"};
  std::vector<std::string> paths;
  paths.reserve(count);
  char path[160];
  char name[96];
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t r = (i * 2654435761u) % 1000003;  // scrambles the numbers
    std::snprintf(name, sizeof name, kPatterns[r % 8], r);
    std::snprintf(path, sizeof path, "/home/user/文档/album-%04zu/%s%s", r % 1000, name, kExts[(r / 8) % 8]);
    paths.emplace_back(path);
  }
  return paths;
}

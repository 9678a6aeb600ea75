#pragma once

#include <string>

#include "support/TestDir.h"

// Writes pinyin tables of the packaged form into the folder name of dir: the
// table of readings that choose words, and the table of their tones. Returns
// the folder, for ChineseDataFolders::pinyin. Small tables load at once, also
// in a sanitized build.
inline std::string WritePinyinTables(const TestDir& dir, const std::string& name, const std::string& readings,
                                     const std::string& tones) {
  const std::string folder = dir.MakeFolder(name);
  dir.Touch(name + "/luna_pinyin.table.txt", readings);
  dir.Touch(name + "/terra_pinyin.table.txt", tones);
  return folder;
}

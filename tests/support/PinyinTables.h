#pragma once

#include <string>

#include "core/chinese/ChineseData.h"
#include "support/TestDir.h"

// Small pinyin tables of the packaged forms, in the folder name of dir: the
// tables of readings that choose words (Traditional, and Simplified of
// mainland usage), the table of their tones, and the mainland tones of
// characters ("0x4E2D: \"zhōng,zhòng\","). Small tables load at once, also in
// a sanitized build.
struct PinyinTables {
  std::string readings, tones, simplified, mainland;
};

// Writes the tables; returns the folders to read them from.
inline quenlo::ChineseDataFolders WritePinyinTables(const TestDir& dir, const std::string& name,
                                                    const PinyinTables& tables) {
  const std::string folder = dir.MakeFolder(name);
  dir.Touch(name + "/build/luna_pinyin.table.txt", tables.readings);
  dir.Touch(name + "/build/pinyin_simp.table.txt", tables.simplified);
  dir.Touch(name + "/terra_pinyin.dict.yaml", tables.tones);
  dir.Touch(name + "/pinyin_dict.go", tables.mainland);
  return {"/usr/share/opencc/", folder, folder};
}

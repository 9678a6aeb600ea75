#pragma once

#include <QIcon>

namespace quenlo {

// The toolbar's 16 x 16 pictures, drawn by the program itself.
enum class ToolPicture {
  AddFiles,
  Filter,
  Clear,
  Number,
  Extension,
  PrefixSuffix,
  Replace,
  ManualRename,
  LetterCase,
  Reset,
  Run,
  Undo,
  HomePage,
  RepairNames,
  ChineseText,
  AddFolder,
  NameTemplate
};

QIcon ToolIcon(ToolPicture picture);

}  // namespace quenlo

#pragma once

#include <string>

#include "core/list/RenameList.h"

namespace quenlo {

// The list as a table for a spreadsheet: comma-separated (CSV) or
// tab-separated (TSV) values.
enum class ListFormat { Csv, Tsv };

// The list's text: a UTF-8 byte-order mark, so that spreadsheets read the
// Chinese intact; a row naming the columns 位置, 原文件名 and 新文件名; then
// one row an entry, top row first: its folder, its old name and its planned
// name, each with its extension. Fields are quoted as RFC 4180 asks; rows end
// with CR LF. The names are the files' own bytes.
std::string ListText(const RenameList& list, ListFormat format);

// Writes ListText to path in one step: into a new file beside it that then
// takes its place, so that a failure leaves whatever was at path as it was.
struct ExportOutcome {
  int error = 0;              // 0, or the error of the step that failed
  std::string leftTemporary;  // the new file, when it could not be removed after a failure
};
ExportOutcome ExportList(const RenameList& list, const std::string& path, ListFormat format);

}  // namespace quenlo

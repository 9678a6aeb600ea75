/*
 * Builds a rename list's export text and writes it into a temporary file, which replaces the
 * target only after writing, syncing and closing all succeed; the first error stops the chain.
 */
#include "core/list/ListExport.h"

#include "core/fs/File.h"
#include "core/fs/FileSystem.h"
#include "core/text/DelimitedText.h"

namespace quenlo {

std::string ListText(const RenameList& list, ListFormat format) {
  const char separator = format == ListFormat::Csv ? ',' : '\t';
  std::string text = "\xEF\xBB\xBF";
  std::string name;
  const auto row = [&](std::string_view location, std::string_view oldName, std::string_view newName) {
    AppendDelimitedField(text, location, separator);
    text += separator;
    AppendDelimitedField(text, oldName, separator);
    text += separator;
    AppendDelimitedField(text, newName, separator);
    text += "\r\n";
  };
  row("位置", "原文件名", "新文件名");
  // Kept outside the loop so their buffers are reused for every row.
  std::string oldName, newName;
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    const RenameEntry& e = list.EntryAt(pos);
    oldName.assign(e.OldName).append(e.OldExt);
    newName.assign(e.NewName).append(e.NewExt);
    row(e.Location.view(), oldName, newName);
  }
  return text;
}

ExportOutcome ExportList(const RenameList& list, const std::string& path, ListFormat format) {
  fs::File file;
  if (const int error = file.CreateTemporary(path)) return {error, {}};
  int error = file.Write(ListText(list, format));
  // Synced before the replace, so the file that takes path's place already holds its bytes.
  if (error == 0) error = file.Sync();
  if (error == 0) error = file.Close();
  if (error == 0) error = fs::ReplaceFile(file.Path(), path);
  if (error == 0) return {};
  // The new file is of no use half-written.
  if (fs::RemoveFile(file.Path()) != 0) return {error, file.Path()};
  return {error, {}};
}

}  // namespace quenlo

/*
 * Keeps saved presets as files named name + ".json" in one folder. Reading stops at kLargestFile
 * and hands the text to ParsePreset. Writing goes to a temporary file that is synced, closed and
 * then put in place of the target. PresetStore builds every path with PathOf. Save and Rename pass
 * the new name through PresetNameFault before any path is made from it.
 */
#include "core/presets/PresetStore.h"

#include <algorithm>
#include <cerrno>

#include "core/fs/File.h"
#include "core/fs/FileSystem.h"
#include "core/fs/FolderListing.h"

namespace quenlo {

namespace {

constexpr std::string_view kSuffix = ".json";
// A 方案 is a few lines; anything far larger is no 方案 and is not read.
constexpr std::size_t kLargestFile = 1 << 20;
// Room for the suffix and the temporary name's marks within a file name.
constexpr std::size_t kLongestName = 200;

// Appends the system's words for error to what, after a full-width colon.
[[noreturn]] void Fail(const std::string& what, int error) { throw PresetError(what + "：" + fs::Reason(error)); }

// The buffer is one byte larger than the reported size, so filling it shows the file grew past
// that size. For example, a 100-byte file gets 101 bytes, reads 100 then 0, and is cut to 100.
// Reads loop until 0 because one read may return less than asked.
std::string ReadWhole(const std::string& path) {
  fs::File file;
  if (const int error = file.OpenForReading(path)) Fail("无法读取", error);
  long long size = 0;
  if (const int error = file.SizeOnDisk(size)) Fail("无法读取", error);
  // The size is checked before the buffer is allocated, so a huge file costs no memory.
  if (size > static_cast<long long>(kLargestFile)) throw PresetError("文件太大，不是方案文件");
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    std::size_t got = 0;
    if (const int error = file.Read(text.data() + length, text.size() - length, got)) Fail("无法读取", error);
    if (got == 0) break;
    length += got;
    if (length == text.size()) throw PresetError("文件太大，不是方案文件");
  }
  text.resize(length);
  if (const int error = file.Close()) Fail("无法读取", error);
  return text;
}

}  // namespace

// Only prefixes that end before a "/" are made, starting at index 1 so a leading "/" yields no
// empty prefix. "/h/u/x/" makes "/h", "/h/u" and "/h/u/x"; a folder without a trailing "/" leaves
// its last part uncreated. EEXIST covers a folder made between the check and the call.
void CreateFolders(const std::string& folder) {
  // Each missing folder on the way, from the top down.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (fs::FolderExists(part)) continue;
    if (const int error = fs::MakeFolder(part, 0700); error != 0 && error != EEXIST)
      Fail("无法创建文件夹 " + part, error);
  }
}

std::string PresetFolder(const char* configHome, const char* home) {
  // configHome is used only when it is absolute; otherwise home + "/.config". With home null as
  // well, the base is "/.config".
  std::string base = configHome && configHome[0] == '/' ? configHome : std::string(home ? home : "") + "/.config";
  if (base.empty() || base.back() != '/') base += '/';
  return base + "quenlo-rename/presets/";
}

std::string PresetNameFault(std::string_view name) {
  if (name.empty()) return "方案名称不能为空。";
  if (name.find('/') != std::string_view::npos) return "方案名称不能包含“/”。";
  // The limit counts bytes, not characters.
  if (name.size() > kLongestName) return "方案名称太长。";
  // A name is also a line of the file manager's menu.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return "方案名称不能包含控制字符。";
  return {};
}

void WritePresetFile(const std::string& path, const Preset& preset) {
  const std::string text = PresetText(preset);
  fs::File file;
  if (const int error = file.CreateTemporary(path)) Fail("无法保存", error);
  // The first error is kept, but Close still runs after a failed write or sync so the handle is
  // released.
  int error = file.Write(text);
  if (error == 0) error = file.Sync();
  const int closed = file.Close();
  if (error == 0) error = closed;
  // The target is replaced only after the data is synced and closed.
  if (error == 0) error = fs::ReplaceFile(file.Path(), path);
  if (error != 0) {
    // The temporary file is only ours; the file at path is as it was.
    const int removed = fs::RemoveFile(file.Path());
    Fail(removed == 0 ? "无法保存" : "无法保存，临时文件 " + file.Path() + " 未能删除", error);
  }
}

Preset ReadPresetFile(const std::string& path) { return ParsePreset(ReadWhole(path)); }

std::vector<std::string> PresetStore::Names() const {
  std::vector<std::string> names;
  const int error = fs::ForEachName(folder_, [&](std::string_view name) {
    // "a.json" gives "a"; ".json" and ".x.json" are skipped.
    if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix && name.front() != '.')
      names.emplace_back(name.substr(0, name.size() - kSuffix.size()));
  });
  // No folder yet: nothing was saved.
  if (error != 0 && error != ENOENT) Fail("无法读取方案文件夹 " + folder_, error);
  std::sort(names.begin(), names.end());
  return names;
}

// True for anything at the path, not only a readable preset.
bool PresetStore::Exists(const std::string& name) const { return fs::AnythingAt(PathOf(name)); }

Preset PresetStore::Load(const std::string& name) const {
  Preset preset = ReadPresetFile(PathOf(name));
  preset.Name = name;
  return preset;
}

// A file that cannot be read or parsed goes to Refused with its reason; the remaining files are
// still loaded.
PresetStore::Loaded PresetStore::LoadAll() const {
  Loaded loaded;
  for (const std::string& name : Names()) {
    try {
      loaded.Usable.push_back(Load(name));
    } catch (const PresetError& error) {
      loaded.Refused.emplace_back(name, error.what());
    }
  }
  return loaded;
}

void PresetStore::Save(const Preset& preset) const {
  if (const std::string fault = PresetNameFault(preset.Name); !fault.empty()) throw PresetError(fault);
  CreateFolders(folder_);
  WritePresetFile(PathOf(preset.Name), preset);
}

void PresetStore::Remove(const std::string& name) const {
  if (const int error = fs::RemoveFile(PathOf(name))) Fail("无法删除方案“" + name + "”", error);
}

void PresetStore::Rename(const std::string& from, const std::string& to) const {
  if (const std::string fault = PresetNameFault(to); !fault.empty()) throw PresetError(fault);
  // The name inside the file follows, so an export keeps it.
  Preset preset = Load(from);
  preset.Name = to;
  // RenameNoReplace refuses an existing target, so another preset is never overwritten.
  if (const int error = fs::RenameNoReplace(PathOf(from), PathOf(to)))
    Fail(error == EEXIST ? "已有名为“" + to + "”的方案" : "无法重命名方案“" + from + "”", error);
  // The file is rewritten at its new path so the name stored inside matches it.
  WritePresetFile(PathOf(to), preset);
}

}  // namespace quenlo

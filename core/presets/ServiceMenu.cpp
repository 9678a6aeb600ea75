/*
 * Writes the file manager's submenu with one action per saved preset. Each action runs the command
 * of the installed rename action with --preset, the preset's name and the chosen files.
 * UpdatePresetServiceMenu takes that command from the first action file where ActionProgram finds
 * one. It then writes the submenu through a temporary file, made executable before it replaces the
 * old one, or removes the submenu when no preset is left.
 */
#include "core/presets/ServiceMenu.h"

#include <cerrno>

#include "core/fs/File.h"
#include "core/fs/FileSystem.h"
#include "core/presets/PresetStore.h"

namespace quenlo {

namespace {

constexpr const char* kMenuFile = "quenlo-rename-presets.desktop";

// One argument of an Exec line: quoted, with the characters the desktop entry
// format reserves escaped, and "%" doubled so that no file-list code appears.
std::string ExecArgument(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += "\\\\";
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string PresetServiceMenuText(const std::vector<std::string>& presetNames, const std::string& program) {
  std::string text =
      "[Desktop Entry]\nType=Service\nX-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
      "MimeType=all/allfiles;inode/directory;\nX-KDE-Submenu=用方案重命名\nActions=";
  // Action ids come from list positions: Preset0;Preset1;… each matching a group written below.
  for (std::size_t i = 0; i < presetNames.size(); ++i) text += "Preset" + std::to_string(i) + ";";
  text += "\n";
  for (std::size_t i = 0; i < presetNames.size(); ++i) {
    text += "\n[Desktop Action Preset" + std::to_string(i) + "]\nName=" + presetNames[i] +
            "\nIcon=quenlo-rename\nExec=" + program + " --preset " + ExecArgument(presetNames[i]) + " %F\n";
  }
  return text;
}

std::string ActionProgram(const std::string& actionFile) {
  fs::File file;
  if (file.OpenForReading(actionFile) != 0) return {};
  // Only the first 16384 bytes are read, with a single Read call.
  std::string text(16384, '\0');
  std::size_t got = 0;
  if (file.Read(text.data(), text.size(), got) != 0) return {};
  text.resize(got);
  // The leading newline keeps a key that merely ends in "Exec=" from matching; the first Exec line
  // in the text is used.
  const std::size_t exec = text.find("\nExec=");
  if (exec == std::string::npos) return {};
  const std::size_t start = exec + 6;
  // With no newline after it, find returns npos and substr takes the rest of the text.
  std::string line = text.substr(start, text.find('\n', start) - start);
  // The command as written there, already in the Exec line's own quoting,
  // without the files the file manager adds.
  const std::size_t files = line.rfind(" %");
  // The cut is at the last " %", so "prog --x %F" gives "prog --x".
  if (files != std::string::npos) line.resize(files);
  return line;
}

void UpdatePresetServiceMenu(const std::string& servicemenus, const std::vector<std::string>& actionFiles,
                             const std::vector<std::string>& presetNames) {
  std::string program;
  // The first file that yields a command wins, so the order of actionFiles sets precedence.
  for (const std::string& action : actionFiles)
    if (program.empty()) program = ActionProgram(action);
  if (program.empty()) return;
  const std::string path = servicemenus + kMenuFile;
  if (presetNames.empty()) {
    // ENOENT means the file is already absent, which is the wanted result.
    if (const int error = fs::RemoveFile(path); error != 0 && error != ENOENT)
      throw PresetError("无法删除 " + path + "：" + fs::Reason(error));
    return;
  }
  CreateFolders(servicemenus);
  fs::File file;
  int error = file.CreateTemporary(path);
  if (error == 0) error = file.Write(PresetServiceMenuText(presetNames, program));
  if (error == 0) error = file.Close();
  if (error == 0) error = fs::ChangeMode(file.Path(), 0755);
  if (error == 0) error = fs::ReplaceFile(file.Path(), path);
  if (error != 0) {
    // The temporary file, when there is one, is only ours.
    const bool left = !file.Path().empty() && fs::RemoveFile(file.Path()) != 0;
    throw PresetError("无法写入 " + path + "：" + fs::Reason(error) +
                      (left ? "（临时文件 " + file.Path() + " 未能删除）" : ""));
  }
}

}  // namespace quenlo

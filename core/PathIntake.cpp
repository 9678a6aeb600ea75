#include "PathIntake.h"

#include <optional>

#include "FileSystem.h"
#include "SortList.h"
#include "Text.h"

namespace quenlo {

namespace {

std::string Joined(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());  // one allocation for each of many names
  path += folder;
  if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
  path += name;
  return path;
}

// An absolute path without empty and "." components, each ".." taking out the
// component before it: the form in which the file dialog hands back paths, so
// that the same file never enters the list under two spellings.
std::string Cleaned(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(kPathSeparator, start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  if (parts.empty()) return std::string(1, kPathSeparator);
  std::string cleaned;
  for (const std::string_view part : parts) {
    cleaned += kPathSeparator;
    cleaned += part;
  }
  return cleaned;
}

// Replaces path by where it leads when its final component is a link, and
// tells what is there: a folder, or a file (anything else). Returns 0 or the
// error; path is left alone on an error.
int Resolve(std::string& path, fs::Kind& kind) {
  if (const int error = fs::KindAt(path, kind)) return error;
  if (kind != fs::Kind::Link) return 0;
  std::string target;
  if (const int error = fs::RealPath(path, target)) return error;
  // Every link is followed now, so what is there is a folder or a file.
  if (const int error = fs::KindAt(target, kind)) return error;
  path = std::move(target);
  return 0;
}

// Adds the files directly inside folder, in name order; returns 0 or the
// error of listing the folder (and then adds nothing of it). Most entries are
// files that the listing itself tells apart, so only links and entries of an
// untold kind cost a further look.
int TakeInFolder(const std::string& folder, PathIntake& intake) {
  // All names in one buffer: name i ends at ends[i]. A big folder's names
  // would otherwise cost one allocation each.
  std::string names;
  std::vector<std::size_t> ends;
  std::vector<bool> needsLook;
  if (const int error = fs::ForEachEntry(folder, [&](std::string_view name, std::optional<fs::Kind> kind) {
        if (name.front() == '.' || kind == fs::Kind::Folder) return;
        names += name;
        ends.push_back(names.size());
        needsLook.push_back(kind != fs::Kind::File);
      }))
    return error;
  const auto name = [&](std::size_t i) {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(names).substr(begin, ends[i] - begin);
  };
  for (const std::size_t i : SortedOrder(ends.size(), name, true)) {
    std::string path = Joined(folder, name(i));
    fs::Kind kind = fs::Kind::File;
    if (needsLook[i] && Resolve(path, kind) != 0)
      intake.Refused.push_back(std::move(path));
    else if (kind != fs::Kind::Folder)
      intake.Files.push_back(std::move(path));
  }
  return 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (AsciiLower(text[i]) != start[i]) return false;
  return true;
}

// The local path of one URL, or nothing when it names no local file.
std::optional<std::string> LocalPathOfUrl(std::string_view url) {
  if (!StartsWithNoCase(url, "file:")) return std::nullopt;
  url.remove_prefix(5);
  if (url.starts_with("//")) {
    url.remove_prefix(2);
    const std::size_t pathStart = url.find('/');
    if (pathStart == std::string_view::npos) return std::nullopt;
    const std::string_view host = url.substr(0, pathStart);
    if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost"))) return std::nullopt;
    url.remove_prefix(pathStart);
  }
  // A query or a fragment would make the URL name something other than its
  // path; producers of file lists percent-encode those characters.
  if (!url.starts_with('/') || url.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  // A path holds no NUL byte: an escaped one names no file.
  std::optional<std::string> path = PercentDecoded(url);
  if (!path || path->find('\0') != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace

std::string ResolveLink(const std::string& path) {
  std::string resolved = path;
  fs::Kind kind{};
  return Resolve(resolved, kind) == 0 ? resolved : path;
}

PathIntake TakeInPaths(const std::vector<std::string>& paths, const std::string& currentFolder) {
  PathIntake intake;
  for (const std::string& given : paths) {
    const bool absolute = !given.empty() && given.front() == kPathSeparator;
    if (given.empty() || (!absolute && currentFolder.empty())) {
      intake.Refused.push_back(given);
      continue;
    }
    std::string path = Cleaned(absolute ? given : Joined(currentFolder, given));
    fs::Kind kind{};
    if (Resolve(path, kind) != 0 || (kind == fs::Kind::Folder && TakeInFolder(path, intake) != 0))
      intake.Refused.push_back(std::move(path));
    else if (kind != fs::Kind::Folder)
      intake.Files.push_back(std::move(path));
  }
  return intake;
}

std::vector<std::string> LocalPathsOfUriList(std::string_view uriList) {
  std::vector<std::string> paths;
  while (!uriList.empty()) {
    const std::size_t end = uriList.find('\n');
    std::string_view line = uriList.substr(0, end);
    uriList.remove_prefix(end == std::string_view::npos ? uriList.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (std::optional<std::string> path = LocalPathOfUrl(line)) paths.push_back(std::move(*path));
  }
  return paths;
}

}  // namespace quenlo

#include "core/list/PathIntake.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "core/fs/FileSystem.h"
#include "core/fs/FolderListing.h"
#include "core/list/FailureReason.h"
#include "core/list/SortList.h"
#include "core/text/Text.h"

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

// The walk of the folders handed over, iterative so that no depth of tree
// can exhaust the stack. The buffers of one folder's listing serve them all.
class FolderWalk {
 public:
  FolderWalk(PathIntake& intake, const FolderOptions& options) : intake_(intake), options_(options) {}

  // Takes in the folder at root, which is no link.
  void Take(const std::string& root) {
    const std::size_t addedBefore = intake_.Paths.size();
    std::uint64_t device = 0;
    if (const int error = fs::DeviceOf(root, device)) return Refuse(root, error);
    if (const int error = Read(root, device)) return Refuse(root, error);
    std::vector<std::string> pending;  // the folders still to visit, the next one last
    TakeListed(root, pending);
    while (!pending.empty()) {
      const std::string folder = std::move(pending.back());
      pending.pop_back();
      if (!options_.Subfolders) {
        // A direct subfolder, listed but not entered.
        std::uint64_t own = 0;
        if (int error = fs::DeviceOf(folder, own); error != 0 || own != device)
          Refuse(folder, error != 0 ? error : fs::kOtherFileSystem);
        else
          intake_.Paths.push_back({folder, true});
        continue;
      }
      const int error = Read(folder, device);
      // A folder that is there but cannot be read can still be renamed.
      if (options_.Folders && error != fs::kOtherFileSystem && (error == 0 || fs::ExistsAs(folder, true)))
        intake_.Paths.push_back({folder, true});
      if (error != 0) {
        Refuse(folder, error);
        continue;
      }
      TakeListed(folder, pending);
    }
    if (intake_.Paths.size() == addedBefore) Refuse(root, 0);
  }

 private:
  enum class Seen : std::uint8_t { File, Folder, Look };

  void Refuse(const std::string& path, int error) { intake_.Refused.push_back({path, error}); }

  // Lists folder into the buffers; returns 0 or the error of listing it.
  int Read(const std::string& folder, std::uint64_t device) {
    names_.clear();
    ends_.clear();
    seen_.clear();
    return fs::ForEachEntry(
        folder,
        [&](std::string_view name, std::optional<fs::Kind> kind) {
          if (name.front() == '.' && !options_.Hidden) return;
          names_ += name;
          ends_.push_back(names_.size());
          seen_.push_back(kind == fs::Kind::File ? Seen::File : kind == fs::Kind::Folder ? Seen::Folder : Seen::Look);
        },
        &device);
  }

  std::string_view Name(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(names_).substr(begin, ends_[i] - begin);
  }

  // Adds the files of the folder just read in name order, and puts its
  // subfolders on pending so that the first by name comes next. Most entries
  // are files that the listing itself tells apart, so only links and entries
  // of an untold kind cost a further look.
  void TakeListed(const std::string& folder, std::vector<std::string>& pending) {
    const bool visitSubfolders = options_.Subfolders || options_.Folders;
    const std::size_t firstSubfolder = pending.size();
    for (const std::size_t i : sorter_.Order(
             ends_.size(), [&](std::size_t k) { return Name(k); }, true)) {
      std::string path = Joined(folder, Name(i));
      Seen seen = seen_[i];
      if (seen == Seen::Look && !LookAt(path, seen)) continue;
      if (seen == Seen::File)
        intake_.Paths.push_back({std::move(path), false});
      else if (visitSubfolders)
        pending.push_back(std::move(path));
    }
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstSubfolder), pending.end());
  }

  // Tells a link or an entry of an untold kind apart; false when it is
  // passed over.
  bool LookAt(const std::string& path, Seen& seen) {
    fs::Kind kind{};
    if (const int error = fs::KindAt(path, kind)) {
      Refuse(path, error);  // gone since the listing
      return false;
    }
    if (kind == fs::Kind::Link && fs::FolderExists(path)) return false;  // neither entered nor listed
    seen = kind == fs::Kind::Folder ? Seen::Folder : Seen::File;         // a link is listed as itself
    return true;
  }

  PathIntake& intake_;
  const FolderOptions options_;
  NameSorter sorter_;
  // The names of the folder last read, in one buffer: name i ends at ends_[i].
  std::string names_;
  std::vector<std::size_t> ends_;
  std::vector<Seen> seen_;
};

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

std::string RefusalReason(const RefusedPath& refused) {
  return refused.Error == 0 ? "没有可添加的文件" : FailureReason(refused.Error);
}

PathIntake TakeInPaths(const std::vector<std::string>& paths, const std::string& currentFolder,
                       const FolderOptions& options) {
  PathIntake intake;
  FolderWalk walk(intake, options);
  for (const std::string& given : paths) {
    const bool absolute = !given.empty() && given.front() == kPathSeparator;
    if (given.empty() || (!absolute && currentFolder.empty())) {
      intake.Refused.push_back({given, ENOENT});
      continue;
    }
    std::string path = Cleaned(absolute ? given : Joined(currentFolder, given));
    fs::Kind kind{};
    if (const int error = Resolve(path, kind))
      intake.Refused.push_back({std::move(path), error});
    else if (kind == fs::Kind::Folder)
      walk.Take(path);
    else
      intake.Paths.push_back({std::move(path), false});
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

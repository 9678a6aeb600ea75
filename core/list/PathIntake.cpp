#include "core/list/PathIntake.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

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

// What one folder of a tree holds, as one of the walk's threads read it:
// the names to take, sorted, each with what it is.
struct FolderRead {
  enum class Kind : std::uint8_t { File, Folder, Gone };
  struct Item {
    std::uint32_t end;  // where its name ends in names
    Kind kind;
    int error;  // for Gone: the error of the look at an entry listed a moment before
  };

  explicit FolderRead(std::string p) : path(std::move(p)) {}

  std::string path;    // without a trailing separator
  int error = 0;       // of reading it
  bool there = false;  // when it could not be read: whether it is a folder still, and so can be renamed
  std::string names;
  std::vector<Item> items;
  std::size_t firstChild = 0;  // where its first subfolder read is in the walk's folders, the others right after it

  std::string_view Name(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : items[i - 1].end;
    return std::string_view(names).substr(begin, items[i].end - begin);
  }
};

// The walk of a folder handed over. The folders of the tree are read first,
// on every core; then what they hold is put in order on one thread. No depth
// of tree can exhaust the stack.
class FolderWalk {
 public:
  FolderWalk(RenameList& list, std::vector<RefusedPath>& refused, const FolderOptions& options)
      : list_(list), refused_(refused), options_(options) {}

  // Takes in the folder at root, which is no link.
  void Take(const std::string& root) {
    if (const int error = fs::DeviceOf(root, device_)) return Refuse(root, error);
    FolderRead& top = folders_.emplace_back(root);
    ReadTree(top);
    if (top.error != 0) {
      Refuse(root, top.error);
    } else {
      std::size_t count = 0;
      for (const FolderRead& folder : folders_) count += folder.items.size();
      list_.Reserve(list_.Count() + count);
      if (Put(top) == 0) Refuse(root, 0);
    }
    folders_.clear();
    texts_.clear();
  }

 private:
  using Kind = FolderRead::Kind;
  enum class Seen : std::uint8_t { File, Folder, Look };

  // What each thread needs for reading folders.
  struct Reader {
    NameSorter sorter;
    std::string names;  // of the folder last listed, in the order listed: name i ends at ends[i]
    std::vector<std::size_t> ends;
    std::vector<Seen> seen;
  };

  void Refuse(const std::string& path, int error) { refused_.push_back({path, error}); }

  // Reads the tree from top on, with as many threads as there are cores:
  // each takes the next folder waiting, reads it, and leaves its subfolders
  // waiting.
  void ReadTree(FolderRead& top) {
    std::mutex lock;
    std::condition_variable wake;
    std::vector<FolderRead*> waiting{&top};
    std::size_t reading = 0;
    bool stop = false;
    std::exception_ptr failure;
    const auto work = [&] {
      Reader reader;
      std::vector<std::string> subfolders;
      std::unique_lock<std::mutex> hold(lock);
      for (;;) {
        wake.wait(hold, [&] { return stop || !waiting.empty() || reading == 0; });
        if (stop || waiting.empty()) return;
        FolderRead& folder = *waiting.back();
        waiting.pop_back();
        ++reading;
        hold.unlock();
        subfolders.clear();
        try {
          Read(folder, reader, subfolders);
        } catch (...) {  // handed over to the calling thread, which rethrows it
          hold.lock();
          if (!failure) failure = std::current_exception();
          stop = true;
          wake.notify_all();
          return;
        }
        hold.lock();
        --reading;
        for (std::string& path : subfolders) {
          if (&path == &subfolders.front()) folder.firstChild = folders_.size();
          waiting.push_back(&folders_.emplace_back(std::move(path)));
        }
        if (!subfolders.empty() || reading == 0) wake.notify_all();
      }
    };
    {
      // Only a tree has more than one folder to read.
      const unsigned cores = options_.Subfolders ? std::max(1u, std::thread::hardware_concurrency()) : 1;
      std::vector<std::jthread> helpers;
      for (unsigned i = 1; i < cores; ++i) {
        try {
          helpers.emplace_back(work);
        } catch (const std::system_error&) {
          break;  // the threads there are do the work
        }
      }
      work();
    }
    if (failure) std::rethrow_exception(failure);
  }

  // Reads folder: its names to take, sorted as the column sort compares
  // them, and the paths of the subfolders to read next, in the same order.
  // Most entries are files that the listing itself tells apart, so only
  // links and entries of an untold kind cost a further look.
  void Read(FolderRead& folder, Reader& reader, std::vector<std::string>& subfolders) const {
    reader.names.clear();
    reader.ends.clear();
    reader.seen.clear();
    folder.error = fs::ForEachEntry(
        folder.path,
        [&](std::string_view name, std::optional<fs::Kind> kind) {
          if (name.front() == '.' && !options_.Hidden) return;
          reader.names += name;
          reader.ends.push_back(reader.names.size());
          reader.seen.push_back(kind == fs::Kind::File     ? Seen::File
                                : kind == fs::Kind::Folder ? Seen::Folder
                                                           : Seen::Look);
        },
        &device_);
    if (folder.error != 0) {
      folder.there = options_.Folders && folder.error != fs::kOtherFileSystem && fs::ExistsAs(folder.path, true);
      return;
    }
    const auto name = [&](std::size_t i) {
      const std::size_t begin = i == 0 ? 0 : reader.ends[i - 1];
      return std::string_view(reader.names).substr(begin, reader.ends[i] - begin);
    };
    const bool subfoldersToo = options_.Subfolders || options_.Folders;
    for (const std::size_t i : reader.sorter.Order(reader.ends.size(), name, true)) {
      Kind kind = reader.seen[i] == Seen::Folder ? Kind::Folder : Kind::File;
      int error = 0;
      if (reader.seen[i] == Seen::Look && !LookAt(Joined(folder.path, name(i)), kind, error)) continue;
      if (kind == Kind::Folder && !subfoldersToo) continue;
      folder.names += name(i);
      folder.items.push_back({static_cast<std::uint32_t>(folder.names.size()), kind, error});
      if (kind == Kind::Folder && options_.Subfolders) subfolders.push_back(Joined(folder.path, name(i)));
    }
  }

  // Tells a link or an entry of an untold kind apart: a folder, a file (a
  // link is listed as itself), or gone since the listing with error; false
  // when it is passed over.
  static bool LookAt(const std::string& path, Kind& kind, int& error) {
    fs::Kind found{};
    if ((error = fs::KindAt(path, found)) != 0) {
      kind = Kind::Gone;
      return true;
    }
    if (found == fs::Kind::Link && fs::FolderExists(path)) return false;  // neither entered nor listed
    kind = found == fs::Kind::Folder ? Kind::Folder : Kind::File;
    return true;
  }

  // Adds what the tree read from top holds to the list, in order, some
  // thousand paths at a time; answers how many paths that was.
  std::size_t Put(const FolderRead& top) {
    struct Visit {
      const FolderRead* folder;
      const SharedText* parent;  // the Location of its own entry; nullptr for the top
      std::string_view name;
    };
    std::vector<Visit> pending{{&top, nullptr, {}}};  // the next one last
    std::vector<std::string_view> direct;             // direct subfolders, when the tree is not entered
    std::size_t added = 0;
    std::vector<PathInFolder> batch;
    constexpr std::size_t kBatch = 4096;
    batch.reserve(kBatch);
    const auto add = [&](const SharedText* folder, std::string_view name, bool isFolder) {
      batch.push_back({folder, name, isFolder});
      ++added;
      if (batch.size() < kBatch) return;
      list_.AddPaths(batch);
      batch.clear();
    };
    while (!pending.empty()) {
      const Visit visit = pending.back();
      pending.pop_back();
      const FolderRead& folder = *visit.folder;
      if (visit.parent) {
        // A folder that is there but cannot be read can still be renamed.
        if (options_.Folders && folder.error != fs::kOtherFileSystem && (folder.error == 0 || folder.there))
          add(visit.parent, visit.name, true);
        if (folder.error != 0) {
          Refuse(folder.path, folder.error);
          continue;
        }
      }
      if (folder.items.empty()) continue;
      const SharedText& here = texts_.emplace_back(Joined(folder.path, ""));
      const std::size_t firstPending = pending.size();
      std::size_t child = folder.firstChild;
      direct.clear();
      for (std::size_t i = 0; i < folder.items.size(); ++i) {
        const std::string_view name = folder.Name(i);
        switch (folder.items[i].kind) {
          case Kind::Gone: Refuse(Joined(folder.path, name), folder.items[i].error); break;
          case Kind::File: add(&here, name, false); break;
          case Kind::Folder:
            if (options_.Subfolders)
              pending.push_back({&folders_[child++], &here, name});
            else
              direct.push_back(name);
            break;
        }
      }
      std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstPending), pending.end());
      // Direct subfolders are listed but not entered.
      for (const std::string_view name : direct) {
        const std::string path = Joined(folder.path, name);
        std::uint64_t own = 0;
        if (const int error = fs::DeviceOf(path, own); error != 0 || own != device_)
          Refuse(path, error != 0 ? error : fs::kOtherFileSystem);
        else
          add(&here, name, true);
      }
    }
    list_.AddPaths(batch);
    return added;
  }

  RenameList& list_;
  std::vector<RefusedPath>& refused_;
  const FolderOptions options_;
  std::uint64_t device_ = 0;
  std::deque<FolderRead> folders_;  // of the tree being walked; never moves what it holds
  std::deque<SharedText> texts_;    // the Locations of the folders of the tree added so far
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

std::vector<RefusedPath> TakeInPaths(RenameList& list, const std::vector<std::string>& paths,
                                     const std::string& currentFolder, const FolderOptions& options) {
  std::vector<RefusedPath> refused;
  FolderWalk walk(list, refused, options);
  // Files given one after another are added together, so that those of one
  // folder share its text.
  std::vector<std::string> files;
  const auto addFiles = [&] {
    list.AddFiles(files);
    files.clear();
  };
  for (const std::string& given : paths) {
    const bool absolute = !given.empty() && given.front() == kPathSeparator;
    if (given.empty() || (!absolute && currentFolder.empty())) {
      refused.push_back({given, ENOENT});
      continue;
    }
    std::string path = Cleaned(absolute ? given : Joined(currentFolder, given));
    fs::Kind kind{};
    if (const int error = options.Itself ? fs::KindAt(path, kind) : Resolve(path, kind)) {
      refused.push_back({std::move(path), error});
    } else if (kind == fs::Kind::Folder && options.Itself) {
      addFiles();
      list.AddPaths(std::vector<ListedPath>{{std::move(path), true}});
    } else if (kind == fs::Kind::Folder) {
      addFiles();
      walk.Take(path);
    } else {
      files.push_back(std::move(path));
    }
  }
  addFiles();
  return refused;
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

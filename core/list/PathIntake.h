#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/RenameList.h"

namespace quenlo {

// A path that added nothing, and why.
struct RefusedPath {
  std::string Path;
  // The system's error (fs::kOtherFileSystem for a disk mounted inside a
  // tree), or 0 for a folder that held nothing to add.
  int Error = 0;

  friend bool operator==(const RefusedPath&, const RefusedPath&) = default;
};

// The words the user reads for a refused path: "没有可添加的文件", or what the
// system's error means.
std::string RefusalReason(const RefusedPath& refused);

// Paths handed to the program (named at start, dropped onto the list, chosen
// as a folder to add), sorted out into the files and folders to list and what
// could not be added. Paths are the file system's own bytes throughout. The
// paths to list come in the parts an entry keeps, their texts held by the
// intake: a list takes them in without splitting a path, and the entries of
// one folder share its text.
class PathIntake {
 public:
  PathIntake() = default;
  PathIntake(PathIntake&&) = default;
  PathIntake& operator=(PathIntake&&) = default;
  PathIntake(const PathIntake&) = delete;  // Paths point into this intake's texts
  PathIntake& operator=(const PathIntake&) = delete;

  std::vector<PathInFolder> Paths;   // for AddPaths, in order
  std::vector<RefusedPath> Refused;  // in the order met

  // Keeps a folder's text (with its trailing separator) or a name for Paths
  // to point at, for as long as the intake lives.
  const SharedText& KeepFolder(std::string folder);
  std::string_view KeepName(std::string_view name);

 private:
  std::deque<SharedText> folders_;                   // never moves what it holds
  std::vector<std::unique_ptr<char[]>> nameBlocks_;  // names one after another
  char* blockEnd_ = nullptr;                         // of the last block
  std::size_t blockLeft_ = 0;                        // bytes free before its end
};

// What a handed-over folder adds besides the files directly inside it.
struct FolderOptions {
  bool Subfolders = false;  // the files of every folder below it too
  bool Folders = false;     // its subfolders as entries: all of them with Subfolders, else the direct ones
  bool Hidden = false;      // files and folders whose names start with "."
};

// What a file picked at path stands for: when path's final component is a
// link that leads somewhere, the full path of where it leads (every link on
// the way followed); path itself otherwise.
std::string ResolveLink(const std::string& path);

// Takes in paths, each in its turn:
//   - a relative path is taken from currentFolder (an absolute path; when it
//     is empty, relative paths are refused), and "." and ".." are taken out as
//     the file dialog does;
//   - a link is resolved by ResolveLink: a path named by the user stands for
//     what it leads to;
//   - a file is added;
//   - a folder adds the files directly inside it, and more as options say.
//     Folder by folder, each folder's entries come sorted by their names as
//     the column sort compares them, a subfolder's entry (when listed) right
//     before what it holds, and every folder's files before its subfolders'.
//     The walk never follows a link: a link found in a folder is listed as
//     itself, the link and not what it leads to, unless it leads to a folder,
//     which is neither entered nor listed. Nor does the walk leave the
//     folder's file system. Names starting with "." are passed over unless
//     options ask for them. A folder that cannot be read is refused with its
//     error, a folder on another file system with fs::kOtherFileSystem, and a
//     handed-over folder from which nothing could be added with 0. The
//     folders of a tree are read on every core;
//   - a path that does not exist and a link that leads nowhere are refused.
PathIntake TakeInPaths(const std::vector<std::string>& paths, const std::string& currentFolder,
                       const FolderOptions& options = {});

// The local paths named by a text/uri-list: its file: URLs without a host or
// with the host localhost, percent-decoded into bytes. Lines end with CR LF
// (a bare LF is taken too); comment lines (starting with "#"), blank lines and
// every other kind of URL are passed over.
std::vector<std::string> LocalPathsOfUriList(std::string_view uriList);

}  // namespace quenlo

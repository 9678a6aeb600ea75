#pragma once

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

// What a handed-over folder adds besides the files directly inside it.
struct FolderOptions {
  bool Subfolders = false;  // the files of every folder below it too
  bool Folders = false;     // its subfolders as entries: all of them with Subfolders, else the direct ones
  bool Hidden = false;      // files and folders whose names start with "."
  // Each handed-over path is listed as itself, to be renamed: a folder as one
  // entry with nothing of what it holds, a link as the link. This is what a
  // selection in a file manager stands for; the options above then do nothing.
  bool Itself = false;
};

// What a file picked at path stands for: when path's final component is a
// link that leads somewhere, the full path of where it leads (every link on
// the way followed); path itself otherwise.
std::string ResolveLink(const std::string& path);

// Takes paths handed to the program (named at start, dropped onto the list,
// chosen as a folder to add) into list, each in its turn; paths are the file
// system's own bytes throughout. A path already listed is passed over, as
// AddPaths does. Answers the paths that added nothing, in the order met:
//   - a relative path is taken from currentFolder (an absolute path; when it
//     is empty, relative paths are refused), and "." and ".." are taken out as
//     the file dialog does;
//   - a link is resolved by ResolveLink: a path named by the user stands for
//     what it leads to (unless options ask for each path Itself);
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
//     handed-over folder in which nothing was found to list with 0. The
//     folders of a tree are read on every core, and each entry is built
//     from the walk straight into the list, which grows once for it;
//   - a path that does not exist and a link that leads nowhere are refused.
std::vector<RefusedPath> TakeInPaths(RenameList& list, const std::vector<std::string>& paths,
                                     const std::string& currentFolder, const FolderOptions& options = {});

// The local paths named by a text/uri-list: its file: URLs without a host or
// with the host localhost, percent-decoded into bytes. Lines end with CR LF
// (a bare LF is taken too); comment lines (starting with "#"), blank lines and
// every other kind of URL are passed over.
std::vector<std::string> LocalPathsOfUriList(std::string_view uriList);

}  // namespace quenlo

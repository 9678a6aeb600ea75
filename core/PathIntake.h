#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenlo {

// Paths handed to the program from outside (named at start or dropped onto
// the list), sorted out into the files to add and what could not be added.
// Paths are the file system's own bytes throughout.
struct PathIntake {
  std::vector<std::string> Files;    // for AddFiles, in order
  std::vector<std::string> Refused;  // paths that do not exist or cannot be read
};

// What a file picked at path stands for: when path's final component is a
// link that leads somewhere, the full path of where it leads (every link on
// the way followed); path itself otherwise.
std::string ResolveLink(const std::string& path);

// Takes in paths, each in its turn:
//   - a relative path is taken from currentFolder (an absolute path; when it
//     is empty, relative paths are refused), and "." and ".." are taken out as
//     the file dialog does;
//   - a link is resolved by ResolveLink;
//   - a file is added;
//   - a folder adds the files directly inside it, sorted ascending by their
//     names as the column sort compares them; names starting with "." and
//     entries that are or lead to folders are passed over;
//   - a path that does not exist, a link that leads nowhere and a folder that
//     cannot be listed are refused.
PathIntake TakeInPaths(const std::vector<std::string>& paths, const std::string& currentFolder);

// The local paths named by a text/uri-list: its file: URLs without a host or
// with the host localhost, percent-decoded into bytes. Lines end with CR LF
// (a bare LF is taken too); comment lines (starting with "#"), blank lines and
// every other kind of URL are passed over.
std::vector<std::string> LocalPathsOfUriList(std::string_view uriList);

}  // namespace quenlo

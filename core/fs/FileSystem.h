#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quenlo::fs {

// Every call of this program that touches the disk goes through this unit and
// the others of core/fs/ (File, FolderListing, LineReader), which share its
// fault hook. Calls that can fail return 0 or the system's error number (errno), so
// per-file outcomes stay values; callers that must stop turn them into
// exceptions.

enum class Call {
  Stat,
  MakeFolder,
  Rename,
  Link,
  Unlink,
  Open,
  Write,
  Truncate,
  Sync,
  Close,
  Read,
  ListFolder,
  Lock,
  ShortWrite,
  Access,
  ResolveLink,
  CurrentFolder,
  Map,
  Seek
};

// For tests: consulted before every call; a non-zero answer makes that call
// fail with that error number instead of reaching the system. An empty hook
// (the default) lets every call through. The hook answers one call at a time,
// also when calls come from several threads. ShortWrite is consulted before
// every write as well: a non-zero answer there makes the write hand only the
// first half of its data (at least one byte) to the system and then fail with
// that error, as a disk that fills up in the middle of a write does.
using FaultHook = std::function<int(Call call, const std::string& path)>;
void SetFaultHook(FaultHook hook);

// What opening a file that must be a regular file answers when something else
// is at its path: a folder, a link, a FIFO or a device. Such a file is neither
// waited on nor followed nor read.
inline constexpr int kNotRegularFile = 0x10000;
// What reading a file answers when it is larger than the reader's limit: such
// a file is not read at all.
inline constexpr int kFileTooLarge = 0x10001;
// What listing a folder that must lie on a given file system answers when it
// lies on another (a disk mounted inside the tree).
inline constexpr int kOtherFileSystem = 0x10002;

// True when something that is not a folder exists at path.
bool FileExists(const std::string& path);
// True when a regular file, not a link to one, is at path.
bool IsRegularFile(const std::string& path);
// True when a folder exists at path.
bool FolderExists(const std::string& path);
// True when anything is at path, a link that leads nowhere included: a
// rename to path would fail.
bool AnythingAt(const std::string& path);
// True when path's final component, never followed, names a folder (folder
// true) or anything else, a link of any kind included (folder false): what
// the rename rule renames, for a listed entry of that kind.
bool ExistsAs(const std::string& path, bool folder);
// Whether two paths name one file (the same name under another letter case
// on a file system that ignores it, or two hard links).
bool SameFile(const std::string& a, const std::string& b);
// Whether two paths name one file that has no other name: the same name under
// another letter case, never two hard links.
bool SameSoleName(const std::string& a, const std::string& b);

// mode is narrowed by the process's umask, as the system does.
int MakeFolder(const std::string& path, unsigned mode = 0777);
int RemoveFile(const std::string& path);

// The rename rule: gives the file at from the path to, and never replaces
// anything that exists at to. The same path succeeds without change; the same
// file under another letter case (a case-insensitive file system) is renamed,
// in two steps through IntermediatePath(from, to). After a failure the file is
// at from, or, when the second step failed and the step back failed too, at
// that intermediate path.
int RenameNoReplace(const std::string& from, const std::string& to);

// The one name that a rename from from to to may give the file between its
// two steps: a hidden name in from's folder that depends on both paths alone,
// so that whoever knows both (a log line) finds a file that a kill left there.
std::string IntermediatePath(const std::string& from, const std::string& to);

// Replaces whatever is at to by the file at from in one step (for the
// program's own files, never for the user's).
int ReplaceFile(const std::string& from, const std::string& to);

// The time of the last modification of the regular file at path (a final link
// followed), in seconds since 1970 (UTC); kNotRegularFile for anything else.
// With folder, of the folder at path instead, and ENOTDIR for anything else.
int ModifiedTime(const std::string& path, std::int64_t& seconds, bool folder = false);
// What a path names, its final component not followed: a folder, a link, or
// anything else (a file).
enum class Kind { File, Folder, Link };
int KindAt(const std::string& path, Kind& kind);

// The path with every link in it followed and every "." and ".." taken out;
// fails when it leads to nothing.
int RealPath(const std::string& path, std::string& real);
// 0 when this process may create files in the folder, else why not (EROFS,
// EACCES, ...).
int CheckWritable(const std::string& folder);
// The process's current folder.
int CurrentFolder(std::string& folder);

// The system's description of an error number.
std::string Reason(int error);

}  // namespace quenlo::fs

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quenlo::fs {

// Every call of this program that touches the disk goes through this unit.
// Calls that can fail return 0 or the system's error number (errno), so
// per-file outcomes stay values; callers that must stop turn them into
// exceptions.

enum class Call {
  Stat, MakeFolder, Rename, Link, Unlink, Open, Write, Truncate, Sync, Close, Read,
  ListFolder, Lock, ShortWrite, Access, ResolveLink, CurrentFolder, Map, Seek
};

// For tests: consulted before every call; a non-zero answer makes that call
// fail with that error number instead of reaching the system. An empty hook
// (the default) lets every call through. ShortWrite is consulted before every
// write as well: a non-zero answer there makes the write hand only the first
// half of its data (at least one byte) to the system and then fail with that
// error, as a disk that fills up in the middle of a write does.
using FaultHook = std::function<int(Call call, const std::string& path)>;
void SetFaultHook(FaultHook hook);

// What opening a file that must be a regular file answers when something else
// is at its path: a folder, a link, a FIFO or a device. Such a file is neither
// waited on nor followed nor read.
inline constexpr int kNotRegularFile = 0x10000;
// What reading a file answers when it is larger than the reader's limit: such
// a file is not read at all.
inline constexpr int kFileTooLarge = 0x10001;

// True when something that is not a folder exists at path.
bool FileExists(const std::string& path);
// True when a regular file, not a link to one, is at path.
bool IsRegularFile(const std::string& path);
// True when a folder exists at path.
bool FolderExists(const std::string& path);
// True when anything is at path, a link that leads nowhere included: a
// rename to path would fail.
bool AnythingAt(const std::string& path);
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

// An open file that is written without buffering in this process, so that
// what was written reaches the system at once.
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  // A file still open here only held a lock, or was abandoned by an error
  // already reported; it is closed without a further report.
  ~File();

  // Opens the regular file at path for appending, creating it empty when
  // nothing is there (then Created() tells so).
  int OpenForAppend(const std::string& path);
  // Opens the regular file at path for reading.
  int OpenForReading(const std::string& path);
  // Opens a user's file to look into it, changing nothing: read-only and,
  // where the system allows it (the user owns the file), without updating its
  // access time. A final link is followed. Anything but a regular file is
  // refused before it is opened, so a FIFO or a device is never waited on
  // or woken.
  int OpenToLookInto(const std::string& path);
  // Opens the regular file at path for taking a lock on it, creating it empty
  // when nothing is there. A lock needs no write access: a file this process
  // may not write (another user's) is opened for reading.
  int OpenForLocking(const std::string& path);
  // Opens a folder for taking a lock on it.
  int OpenFolderForLocking(const std::string& folder);
  // Creates a new empty file beside path under a hidden name that marks it as
  // a temporary of this program (see IsTemporaryName).
  int CreateTemporary(const std::string& path);
  // Whether the last OpenForAppend created the file.
  bool Created() const { return created_; }

  const std::string& Path() const { return path_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Size of the file as this process has written it.
  long long Size() const { return size_; }
  // Size of the file as it is on disk now, written by whoever.
  int SizeOnDisk(long long& size);

  // Reads up to size bytes; got is 0 at the end of the file.
  int Read(char* buffer, std::size_t size, std::size_t& got);
  // Reads up to size bytes from offset on, wherever the last read ended; got
  // is less than size only at the end of the file.
  int ReadAt(long long offset, char* buffer, std::size_t size, std::size_t& got);
  // The whole file as read-only memory that is read from the disk as it is
  // touched, until Unmap or the file's end here. A file that another program
  // shortens meanwhile can end the process, so this is only for readers that
  // need it (nothing is mapped for an empty file: data stays nullptr).
  int Map(const char*& data);
  void Unmap();
  // The time of the file's last modification, in seconds since 1970 (UTC).
  int ModifiedTime(std::int64_t& seconds);
  // Finds the first stored data at or after from: [start, end) holds data and
  // reading goes on at start. A hole of a sparse file before it reads as zeros
  // that are not stored. start is -1 when no data follows from.
  int NextData(long long from, long long& start, long long& end);
  int Write(std::string_view data);
  // Cuts the file back to size bytes (undoing a write).
  int Truncate(long long size);
  int Sync();
  // Takes the exclusive lock of the file without waiting: EWOULDBLOCK while
  // another open of it holds the lock. Closing the file, or the end of the
  // process, lets the lock go.
  int TryLock();
  int Close();

 private:
  int OpenRegular(const std::string& path, int flags);
  int KeepIfRegular();

  int fd_ = -1;
  long long size_ = 0;
  bool created_ = false;
  std::string path_;
  void* mapped_ = nullptr;
};

// The time of the last modification of the regular file at path (a final link
// followed), in seconds since 1970 (UTC); kNotRegularFile for anything else.
int ModifiedTime(const std::string& path, std::int64_t& seconds);
// Whether a name in a folder is that of a file made by File::CreateTemporary.
// Such files live only while the history is held; one found while it is held
// was left by a process that was killed.
bool IsTemporaryName(std::string_view name);

// Calls onLine for every line of the regular file at path, in order, as it
// reads. A line ends at a line feed, with or without a carriage return before
// it; the terminator is not part of the line; the last line may lack it. A
// line longer than maxLength is passed over without ever being held whole, and
// so is a line that runs into a hole of a sparse file: the hole, which holds
// nothing but zeros, is not read. A file larger than maxSize is not read:
// kFileTooLarge. Returns 0 or the error of opening or reading (lines before
// the error were delivered).
int ForEachLine(const std::string& path, std::size_t maxLength, long long maxSize,
                const std::function<void(std::string_view line)>& onLine);

// Calls onName for every name in folder except "." and "..", in the order the
// system gives them. Returns 0 or the error of opening or reading the folder.
int ForEachName(const std::string& folder, const std::function<void(std::string_view name)>& onName);

// What a path names, its final component not followed: a folder, a link, or
// anything else (a file).
enum class Kind { File, Folder, Link };
int KindAt(const std::string& path, Kind& kind);

// Like ForEachName, with the kind of each entry as the listing tells it
// without a further look at the entry; nothing where the file system does not
// tell (then KindAt asks).
int ForEachEntry(const std::string& folder,
                 const std::function<void(std::string_view name, std::optional<Kind> kind)>& onEntry);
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

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fs/FileSystem.h"

namespace quenlo::fs {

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
  // Opens the regular file at path for writing in place (nothing is created,
  // cut or appended).
  int OpenForWriting(const std::string& path);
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
  // What tells this file from every other on the machine while it exists.
  struct Id {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const Id&, const Id&) = default;
  };
  int Identity(Id& id);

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
  // Writes data over the bytes at offset.
  int WriteAt(long long offset, std::string_view data);
  // Cuts the file back to size bytes (undoing a write).
  int Truncate(long long size);
  int Sync();
  // Takes the exclusive lock of the file without waiting: EWOULDBLOCK while
  // another open of it holds the lock. Closing the file, or the end of the
  // process, lets the lock go.
  int TryLock();
  int Close();

 private:
  friend class MappedAppender;

  int OpenRegular(const std::string& path, int flags);
  int KeepIfRegular();

  int fd_ = -1;
  long long size_ = 0;
  bool created_ = false;
  std::string path_;
  void* mapped_ = nullptr;
};

// Whether a name in a folder is that of a file made by File::CreateTemporary.
// Such files live only while the history is held; one found while it is held
// was left by a process that was killed.
bool IsTemporaryName(std::string_view name);

}  // namespace quenlo::fs

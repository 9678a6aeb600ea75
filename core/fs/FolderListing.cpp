#include "core/fs/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "core/fs/SystemCall.h"

namespace quenlo::fs {

int ForEachName(const std::string& folder, const std::function<void(std::string_view name)>& onName) {
  return ForEachEntry(folder, [&](std::string_view name, std::optional<Kind>) { onName(name); });
}

int ForEachEntry(const std::string& folder,
                 const std::function<void(std::string_view name, std::optional<Kind> kind)>& onEntry,
                 const std::uint64_t* device) {
  int fd = -1;
  if (const int error = Run(Call::ListFolder, folder, [&] {
        return fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (device ? O_NOFOLLOW : 0));
      }))
    return error;
  // Closes the folder should onEntry throw, or when nothing was read and
  // the error that counts is another; the normal end checks close.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{fd};
  if (device) {
    // Asked of the open folder itself, so nothing can swap it in between.
    struct stat st {};
    if (const int error = Run(Call::Stat, folder, [&] { return ::fstat(fd, &st); })) return error;
    if (st.st_dev != *device) return kOtherFileSystem;
  }
  // The names come straight from the system into a buffer on the stack, so
  // that the many small folders of a tree cost no allocation each.
  alignas(dirent64) char buffer[1 << 15];
  int error = 0;
  for (;;) {
    const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      switch (entry->d_type) {
        case DT_UNKNOWN: onEntry(name, std::nullopt); break;
        case DT_DIR: onEntry(name, Kind::Folder); break;
        case DT_LNK: onEntry(name, Kind::Link); break;
        default: onEntry(name, Kind::File); break;
      }
    }
  }
  if (::close(std::exchange(closer.fd, -1)) != 0 && error == 0) error = errno;
  return error;
}

int DeviceOf(const std::string& path, std::uint64_t& device) {
  struct stat st {};
  if (const int error = Run(Call::Stat, path, [&] { return ::lstat(path.c_str(), &st); })) return error;
  device = st.st_dev;
  return 0;
}

}  // namespace quenlo::fs

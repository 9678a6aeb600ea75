#include "core/fs/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include "core/fs/SystemCall.h"

namespace quenlo::fs {

namespace {

FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

}  // namespace

int Fault(Call call, const std::string& path) {
  if (!Hook()) return 0;
  // The walk of a tree reads on several threads; a hook answers one call at
  // a time, so that it need not be safe for threads itself. It may make
  // calls of its own.
  static std::recursive_mutex lock;
  const std::lock_guard<std::recursive_mutex> hold(lock);
  return Hook()(call, path);
}

namespace {

int RenameAt2(const std::string& from, const std::string& to) {
  return Run(Call::Rename, from,
             [&] { return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE); });
}

// On a case-insensitive file system the target under its other letter case
// is the file itself, which the kernel neither replaces nor renames in one
// step; two steps through an intermediate name change the letter case and
// still never replace anything. Where the target really is another entry (two
// hard links), the second step fails and the file goes back to its name.
int RenameThroughTemporary(const std::string& from, const std::string& to) {
  const std::string temporary = IntermediatePath(from, to);
  if (const int error = RenameAt2(from, temporary)) return error;
  const int error = RenameAt2(temporary, to);
  if (error == 0) return 0;
  if (const int back = RenameAt2(temporary, from)) return back;
  return error;
}

// For file systems without the no-replace flag: a new link fails where
// anything exists, so this never replaces either.
int LinkThenUnlink(const std::string& from, const std::string& to) {
  if (const int error = Run(Call::Link, to, [&] { return ::link(from.c_str(), to.c_str()); })) return error;
  const int error = RemoveFile(from);
  if (error == 0) return 0;
  // Keep one name only: the old one, which the caller still believes in.
  if (const int undo = RemoveFile(to)) return undo;
  return error;
}

}  // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

bool FileExists(const std::string& path) {
  struct stat st {};
  return Run(Call::Stat, path, [&] { return ::stat(path.c_str(), &st); }) == 0 && !S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return Run(Call::Stat, path, [&] { return ::lstat(path.c_str(), &st); }) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return Run(Call::Stat, path, [&] { return ::stat(path.c_str(), &st); }) == 0 && S_ISDIR(st.st_mode);
}

bool AnythingAt(const std::string& path) {
  Kind kind{};
  return KindAt(path, kind) == 0;
}

bool ExistsAs(const std::string& path, bool folder) {
  Kind kind{};
  return KindAt(path, kind) == 0 && (kind == Kind::Folder) == folder;
}

namespace {
bool SameInode(const std::string& a, const std::string& b, struct stat& sa) {
  struct stat sb {};
  return Run(Call::Stat, a, [&] { return ::lstat(a.c_str(), &sa); }) == 0 &&
         Run(Call::Stat, b, [&] { return ::lstat(b.c_str(), &sb); }) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}
}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  return SameInode(a, b, sa);
}

bool SameSoleName(const std::string& a, const std::string& b) {
  struct stat sa {};
  return SameInode(a, b, sa) && sa.st_nlink == 1;
}

int MakeFolder(const std::string& path, unsigned mode) {
  return Run(Call::MakeFolder, path, [&] { return ::mkdir(path.c_str(), static_cast<mode_t>(mode)); });
}

int RemoveFile(const std::string& path) {
  return Run(Call::Unlink, path, [&] { return ::unlink(path.c_str()); });
}

std::string IntermediatePath(const std::string& from, const std::string& to) {
  // FNV-1a over both paths: the same paths give the same name in every
  // version and on every machine, which a library's hash does not promise.
  std::uint64_t hash = 14695981039346656037u;
  const auto add = [&](std::string_view bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211u;
    }
  };
  add(from);
  add(std::string_view("\0", 1));
  add(to);
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016" PRIx64, hash);
  return from.substr(0, from.rfind('/') + 1) + ".quenlo-rename-" + suffix;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (from == to) return AnythingAt(from) ? 0 : ENOENT;  // a folder or a link is renamed as a file is
  const int error = RenameAt2(from, to);
  if (error == EEXIST && SameFile(from, to)) return RenameThroughTemporary(from, to);
  if (error == EINVAL || error == ENOSYS) return LinkThenUnlink(from, to);
  return error;
}

int ReplaceFile(const std::string& from, const std::string& to) {
  return Run(Call::Rename, from, [&] { return ::rename(from.c_str(), to.c_str()); });
}

int ModifiedTime(const std::string& path, std::int64_t& seconds, bool folder) {
  struct stat st {};
  if (const int error = Run(Call::Stat, path, [&] { return ::stat(path.c_str(), &st); })) return error;
  if (folder != S_ISDIR(st.st_mode)) return folder ? ENOTDIR : kNotRegularFile;
  if (!folder && !S_ISREG(st.st_mode)) return kNotRegularFile;
  seconds = st.st_mtim.tv_sec;
  return 0;
}

int KindAt(const std::string& path, Kind& kind) {
  struct stat st {};
  if (const int error = Run(Call::Stat, path, [&] { return ::lstat(path.c_str(), &st); })) return error;
  kind = S_ISDIR(st.st_mode) ? Kind::Folder : S_ISLNK(st.st_mode) ? Kind::Link : Kind::File;
  return 0;
}

int RealPath(const std::string& path, std::string& real) {
  std::unique_ptr<char, decltype(&std::free)> resolved(nullptr, &std::free);
  if (const int error = Run(Call::ResolveLink, path, [&] {
        resolved.reset(::realpath(path.c_str(), nullptr));
        return resolved ? 0 : -1;
      }))
    return error;
  real = resolved.get();
  return 0;
}

int CheckWritable(const std::string& folder) {
  return Run(Call::Access, folder, [&] { return ::access(folder.c_str(), W_OK); });
}

int CurrentFolder(std::string& folder) {
  std::unique_ptr<char, decltype(&std::free)> current(nullptr, &std::free);
  if (const int error = Run(Call::CurrentFolder, {}, [&] {
        current.reset(::getcwd(nullptr, 0));
        return current ? 0 : -1;
      }))
    return error;
  folder = current.get();
  return 0;
}

std::string Reason(int error) {
  switch (error) {
    case kNotRegularFile: return "不是普通文件";
    case kFileTooLarge: return "文件过大，未读取";
    case kOtherFileSystem: return "在另一个文件系统上";
    default: return std::strerror(error);
  }
}

}  // namespace quenlo::fs

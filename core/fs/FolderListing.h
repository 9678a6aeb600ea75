#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/fs/FileSystem.h"

namespace quenlo::fs {

// Calls onName for every name in folder except "." and "..", in the order the
// system gives them. Returns 0 or the error of opening or reading the folder.
int ForEachName(const std::string& folder, const std::function<void(std::string_view name)>& onName);

// Like ForEachName, with the kind of each entry as the listing tells it
// without a further look at the entry; nothing where the file system does not
// tell (then KindAt asks). With device, for the walk of a tree: the folder's
// own final component is never followed (a link there fails with ELOOP or
// ENOTDIR), and the folder is read only when it lies on that file system
// (kOtherFileSystem otherwise).
int ForEachEntry(const std::string& folder,
                 const std::function<void(std::string_view name, std::optional<Kind> kind)>& onEntry,
                 const std::uint64_t* device = nullptr);
// The file system that path's final component, not followed, lies on.
int DeviceOf(const std::string& path, std::uint64_t& device);

}  // namespace quenlo::fs

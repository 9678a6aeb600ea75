#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/list/RenameList.h"

namespace quenlo {

// A path as the three parts an entry keeps it in (the folder, the name, the
// extension), so that an entry's path is looked up without being built. Two
// keys are equal when their bytes are, wherever the parts split them (a
// planned name may hold a dot), and so are their hashes.
struct PathKey {
  std::string_view part[3];

  static PathKey Of(std::string_view path) { return {{path, {}, {}}}; }
  static PathKey OldOf(const RenameEntry& e) { return {{e.Location.view(), e.OldName, e.OldExt}}; }
  static PathKey NewOf(const RenameEntry& e) { return {{e.Location.view(), e.NewName, e.NewExt}}; }

  std::size_t Size() const { return part[0].size() + part[1].size() + part[2].size(); }
  std::uint64_t Hash() const;

  friend bool operator==(const PathKey& a, const PathKey& b);
};

// The hash of a PathKey, fed part by part, eight bytes at a time; it does not
// depend on where the parts split the bytes. A copy taken after some parts
// goes on from there.
class PathHash {
 public:
  void Feed(std::string_view part);
  std::uint64_t Value() const;

 private:
  void Mix(std::uint64_t word);

  std::uint64_t state_ = 0;
  std::uint64_t pending_ = 0;  // the bytes after the last whole eight, the first lowest
  std::size_t filled_ = 0;     // how many those are
  std::uint64_t length_ = 0;
};

// Hashes many paths given as folder, name and extension, the folder's bytes
// once for a run of paths whose folder is the same text in memory: the
// entries of one folder share one copy of it, and mostly come together. The
// texts of the paths hashed must stay in place while it is used, as they do
// in one pass over a list or over the paths of one call.
class PathHasher {
 public:
  std::uint64_t operator()(std::string_view folder, std::string_view name, std::string_view ext);
  std::uint64_t Old(const RenameEntry& e) { return (*this)(e.Location.view(), e.OldName, e.OldExt); }
  std::uint64_t New(const RenameEntry& e) { return (*this)(e.Location.view(), e.NewName, e.NewExt); }

 private:
  std::string_view folder_;  // the folder last hashed, and the hash after it
  PathHash afterFolder_;
};

}  // namespace quenlo

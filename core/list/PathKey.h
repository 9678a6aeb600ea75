#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/list/RenameList.h"
#include "core/text/Text.h"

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
  std::uint64_t Hash() const;  // below

  friend bool operator==(const PathKey& a, const PathKey& b) {
    if (a.Size() != b.Size()) return false;
    std::size_t i = 0, j = 0;
    std::string_view x = a.part[0], y = b.part[0];
    for (;;) {
      while (x.empty() && i < 2) x = a.part[++i];
      while (y.empty() && j < 2) y = b.part[++j];
      if (x.empty()) return true;  // both ran out together: the sizes are equal
      const std::size_t n = std::min(x.size(), y.size());
      if (std::memcmp(x.data(), y.data(), n) != 0) return false;
      x.remove_prefix(n);
      y.remove_prefix(n);
    }
  }
};

// The hash of a PathKey, fed part by part, eight bytes at a time; it does not
// depend on where the parts split the bytes. A copy taken after some parts
// goes on from there. Inline: it is the inner loop of every look-up of a path.
class PathHash {
 public:
  void Feed(std::string_view part) {
    const char* p = part.data();
    std::size_t n = part.size();
    length_ += n;
    if (filled_ != 0) {
      const std::size_t k = std::min(8 - filled_, n);
      pending_ |= LoadShort(p, k) << (8 * filled_);
      filled_ += k;
      if (filled_ < 8) return;
      Mix(pending_);
      p += k;
      n -= k;
    }
    for (; n >= 8; p += 8, n -= 8) Mix(LoadBytes64(p));
    pending_ = LoadShort(p, n);
    filled_ = n;
  }

  std::uint64_t Value() const {
    std::uint64_t h = state_ ^ pending_ ^ (length_ * kMul);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
  }

 private:
  static constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;

  // The bytes p[0 .. n), n from 0 to 7, as a number, the first byte lowest.
  static std::uint64_t LoadShort(const char* p, std::size_t n) {
    // Two loads that overlap cover every byte once or twice, to the same bits.
    if (n >= 4) return LoadBytes32(p) | LoadBytes32(p + n - 4) << (8 * (n - 4));
    if (n == 0) return 0;
    const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
    return byte(0) | byte(n / 2) | byte(n - 1);
  }

  void Mix(std::uint64_t word) { state_ = std::rotl((state_ ^ word) * kMul, 31); }

  std::uint64_t state_ = 0;
  std::uint64_t pending_ = 0;  // the bytes after the last whole eight, the first lowest
  std::size_t filled_ = 0;     // how many those are
  std::uint64_t length_ = 0;
};

inline std::uint64_t PathKey::Hash() const {
  PathHash hash;
  for (const std::string_view p : part) hash.Feed(p);
  return hash.Value();
}

// Hashes many paths given as folder, name and extension, the folder's bytes
// once for a run of paths whose folder is the same text in memory: the
// entries of one folder share one copy of it, and mostly come together. The
// texts of the paths hashed must stay in place while it is used, as they do
// in one pass over a list or over the paths of one call.
class PathHasher {
 public:
  std::uint64_t operator()(std::string_view folder, std::string_view name, std::string_view ext) {
    if (folder.data() != folder_.data() || folder.size() != folder_.size()) {
      folder_ = folder;
      afterFolder_ = PathHash();
      afterFolder_.Feed(folder);
    }
    PathHash hash = afterFolder_;
    hash.Feed(name);
    hash.Feed(ext);
    return hash.Value();
  }
  std::uint64_t Old(const RenameEntry& e) { return (*this)(e.Location.view(), e.OldName, e.OldExt); }
  std::uint64_t New(const RenameEntry& e) { return (*this)(e.Location.view(), e.NewName, e.NewExt); }

 private:
  std::string_view folder_;  // the folder last hashed, and the hash after it
  PathHash afterFolder_;
};

}  // namespace quenlo

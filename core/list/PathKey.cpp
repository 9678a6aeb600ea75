/*
 * Hashes and compares paths held in three pieces without joining them. PathHash gives the same
 * value whatever the split of the bytes fed, carrying up to seven bytes between Feed calls.
 * PathHasher keeps the state after a folder for reuse.
 */
#include "core/list/PathKey.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/text/Text.h"

namespace quenlo {

namespace {

constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;

// The bytes p[0 .. n), n from 0 to 7, as a number, the first byte lowest.
std::uint64_t LoadShort(const char* p, std::size_t n) {
  // Two loads that overlap cover every byte once or twice, to the same bits.
  if (n >= 4) return LoadBytes32(p) | LoadBytes32(p + n - 4) << (8 * (n - 4));
  // For 1 to 3 bytes, bytes 0, n/2 and n-1 cover each one: with n = 3 they are 0, 1, 2; with n =
  // 2, the last two are both byte 1.
  if (n == 0) return 0;
  const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
  return byte(0) | byte(n / 2) | byte(n - 1);
}

}  // namespace

std::uint64_t PathKey::Hash() const {
  PathHash hash;
  for (const std::string_view p : part) hash.Feed(p);
  return hash.Value();
}

bool operator==(const PathKey& a, const PathKey& b) {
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

void PathHash::Feed(std::string_view part) {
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

std::uint64_t PathHash::Value() const {
  // The length is folded in, because trailing zero bytes add nothing to pending_: "a" and "a\0"
  // still differ.
  std::uint64_t h = state_ ^ pending_ ^ (length_ * kMul);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

void PathHash::Mix(std::uint64_t word) { state_ = std::rotl((state_ ^ word) * kMul, 31); }

std::uint64_t PathHasher::operator()(std::string_view folder, std::string_view name, std::string_view ext) {
  // Compared by address and size, not content, so only the same folder storage reuses the saved
  // state.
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

}  // namespace quenlo

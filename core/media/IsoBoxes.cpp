/*
 * Walks a run of ISO boxes by their sizes within a given byte range, and reads one box's contents
 * into memory. Each walk is bounded by the range, by kMostBoxes and by the caller's size cap.
 * FindBox hands back a Box lying inside [at, end], which ReadBody then reads.
 */
#include "core/media/IsoBoxes.h"

#include <array>

namespace quenlo::iso {

namespace {

// Files hold a handful of boxes at each level; damaged ones could hold
// millions of tiny ones.
constexpr int kMostBoxes = 1024;

}  // namespace

std::uint64_t BigEndian(const unsigned char* bytes, int count) {
  std::uint64_t value = 0;
  // The most significant byte comes first: bytes 00 00 01 0A give 266.
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

Found FindBox(fs::File& file, long long at, long long end, std::string_view type, Box& box) {
  std::array<unsigned char, 16> header{};
  for (int boxes = 0; at < end; ++boxes) {
    if (boxes == kMostBoxes) return Found::Damaged;
    std::size_t got = 0;
    // Sixteen bytes are read so that a 64-bit size can be taken from the same read; near the
    // range's end fewer may arrive.
    if (file.ReadAt(at, reinterpret_cast<char*>(header.data()), header.size(), got) != 0) return Found::ReadFailed;
    if (got < 8 || end - at < 8) return Found::Damaged;
    const std::string_view name(reinterpret_cast<const char*>(header.data()) + 4, 4);
    for (const char c : name)
      if (c < ' ' || c > '~') return Found::Damaged;
    auto size = static_cast<long long>(BigEndian(header.data(), 4));
    long long headerSize = 8;
    if (size == 1) {  // a 64-bit size follows the type
      if (got < 16) return Found::Damaged;
      const std::uint64_t large = BigEndian(header.data() + 8, 8);
      if (large > static_cast<std::uint64_t>(end - at)) return Found::Damaged;
      size = static_cast<long long>(large);
      headerSize = 16;
    } else if (size == 0) {  // the last box, up to the end
      size = end - at;
    }
    // A size below its header, such as 4 with an 8-byte header, would keep at from moving forward,
    // and one beyond end would leave the range.
    if (size < headerSize || size > end - at) return Found::Damaged;
    if (name == type) {
      box = {at + headerSize, at + size};
      return Found::Yes;
    }
    at += size;
  }
  return Found::No;
}

Found ReadBody(fs::File& file, const Box& box, long long maxSize, std::string& out) {
  const long long size = box.end - box.body;
  // A body that starts after its end is refused before the resize.
  if (size < 0 || size > maxSize) return Found::Damaged;
  out.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  if (file.ReadAt(box.body, out.data(), out.size(), got) != 0) return Found::ReadFailed;
  // A short read means the box runs past the file's end.
  return got == out.size() ? Found::Yes : Found::Damaged;
}

}  // namespace quenlo::iso

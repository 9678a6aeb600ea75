// Creation times of videos of the MP4 family (MP4, MOV, 3GP, M4V): ISO
// media files, a sequence of boxes, each a size and a four-letter type. The
// movie box ("moov") holds the movie header ("mvhd"), which says when the
// movie was made, in seconds since 1904 in UTC. Only box headers and the
// movie header are read: the movie data and its sample tables, which can be
// gigabytes and megabytes, are passed over. (The libraries that read whole
// movies cost milliseconds a file, and Debian's libmediainfo 23.04 takes
// minutes and gigabytes of memory over some damaged files of a few
// kilobytes.)
#include <array>
#include <cstdint>
#include <string_view>

#include "core/fs/File.h"
#include "core/media/MediaTime.h"

namespace quenlo {

namespace {

constexpr std::int64_t kSeconds1904To1970 = 2082844800;
// Files hold a handful of boxes at the top and in the movie box before its
// header; damaged ones could hold millions of tiny ones.
constexpr int kMostBoxes = 1024;

struct Box {
  long long body = 0;  // where its contents start
  long long end = 0;   // where the next box starts
};

std::uint64_t BigEndian(const unsigned char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// Finds the box of the given type among those from at up to end. Boxes that
// do not fit, or whose type is no four printable letters, end the search, as
// does a failed read.
bool FindBox(fs::File& file, long long at, long long end, std::string_view type, Box& box) {
  std::array<unsigned char, 16> header{};
  for (int boxes = 0; boxes < kMostBoxes && at < end; ++boxes) {
    std::size_t got = 0;
    if (file.ReadAt(at, reinterpret_cast<char*>(header.data()), header.size(), got) != 0) return false;
    if (got < 8 || end - at < 8) return false;
    const std::string_view name(reinterpret_cast<const char*>(header.data()) + 4, 4);
    for (const char c : name)
      if (c < ' ' || c > '~') return false;
    long long size = static_cast<long long>(BigEndian(header.data(), 4));
    long long headerSize = 8;
    if (size == 1) {  // a 64-bit size follows the type
      if (got < 16) return false;
      const std::uint64_t large = BigEndian(header.data() + 8, 8);
      if (large > static_cast<std::uint64_t>(end - at)) return false;
      size = static_cast<long long>(large);
      headerSize = 16;
    } else if (size == 0) {  // the last box, up to the end
      size = end - at;
    }
    if (size < headerSize || size > end - at) return false;
    if (name == type) {
      box = {at + headerSize, at + size};
      return true;
    }
    at += size;
  }
  return false;
}

}  // namespace

MediaTime ReadVideoTime(fs::File& file) {
  Box movie, header;
  if (!FindBox(file, 0, file.Size(), "moov", movie) || !FindBox(file, movie.body, movie.end, "mvhd", header)) return {};
  // Version and flags, then the creation time: 32 bits in version 0, 64 in 1.
  std::array<unsigned char, 12> fields{};
  std::size_t got = 0;
  if (file.ReadAt(header.body, reinterpret_cast<char*>(fields.data()), fields.size(), got) != 0) return {};
  const int version = fields[0];
  const auto need = static_cast<std::size_t>(version == 0 ? 8 : 12);
  if (version > 1 || got < need || header.end - header.body < static_cast<long long>(need)) return {};
  const std::uint64_t created = BigEndian(fields.data() + 4, version == 0 ? 4 : 8);
  // 0 is a header whose maker did not know the time.
  if (created == 0 || created > static_cast<std::uint64_t>(INT64_MAX)) return {MediaTime::NoTime, {}};
  const std::optional<ClockTime> local = LocalClockTime(static_cast<std::int64_t>(created) - kSeconds1904To1970);
  if (!local) return {MediaTime::NoTime, {}};
  return {MediaTime::Found, *local};
}

}  // namespace quenlo

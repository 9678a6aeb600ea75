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

#include "core/fs/File.h"
#include "core/media/IsoBoxes.h"
#include "core/media/MediaTime.h"

namespace quenlo {

namespace {

constexpr std::int64_t kSeconds1904To1970 = 2082844800;

}  // namespace

MediaTime ReadVideoTime(fs::File& file) {
  using iso::BigEndian, iso::Found;
  iso::Box movie, header;
  if (iso::FindBox(file, 0, file.Size(), "moov", movie) != Found::Yes ||
      iso::FindBox(file, movie.body, movie.end, "mvhd", header) != Found::Yes)
    return {};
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

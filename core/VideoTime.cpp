// Creation times of videos, read by libmediainfo from bytes this program
// reads: the library never opens a path of its own.
#include <MediaInfo/MediaInfo.h>

#include <string>
#include <type_traits>
#include <vector>

#include "MediaTime.h"

namespace quenlo {

namespace {

static_assert(std::is_same_v<MediaInfoLib::Char, wchar_t>, "libmediainfo's texts are wide: build with UNICODE");

// libmediainfo's texts hold ASCII where they write times.
std::string Narrow(const MediaInfoLib::String& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow += c >= 0 && c <= 0x7F ? static_cast<char>(c) : '?';
  return narrow;
}

}  // namespace

MediaTime ReadVideoTime(fs::File& file) {
  MediaInfoLib::MediaInfo info;
  // Only the headers: no scan of the movie data for its exact duration or
  // bit rate, and no trial of the library's other formats, none of which
  // keeps a movie header.
  info.Option(L"ParseSpeed", L"0");
  info.Option(L"File_ForceParser", L"Mpeg4");
  const auto size = static_cast<ZenLib::int64u>(file.Size());
  info.Open_Buffer_Init(size, 0);
  // The library asks for the parts it needs and skips the movie data; should
  // a damaged file send it back and forth, it gets no more than twice the
  // file's bytes before the file counts as unreadable.
  const ZenLib::int64u budget = 2 * size + (1 << 20);
  ZenLib::int64u fed = 0;
  long long offset = 0;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    std::size_t got = 0;
    if (file.ReadAt(offset, buffer.data(), buffer.size(), got) != 0) return {};
    if (got == 0) break;
    fed += got;
    if (fed > budget) return {};
    const std::size_t state =
        info.Open_Buffer_Continue(reinterpret_cast<const ZenLib::int8u*>(buffer.data()), got);
    offset += static_cast<long long>(got);
    constexpr std::size_t kFinalized = 1 << 3;
    if (state & kFinalized) break;
    const ZenLib::int64u next = info.Open_Buffer_Continue_GoTo_Get();
    if (next != static_cast<ZenLib::int64u>(-1)) {
      if (next >= size) break;
      offset = static_cast<long long>(next);
      info.Open_Buffer_Init(size, next);
    }
  }
  info.Open_Buffer_Finalize();
  if (info.Get(MediaInfoLib::Stream_General, 0, L"Format").empty()) return {};  // no format the library knows
  const std::optional<ClockTime> utc = ParseUtcClockTime(Narrow(info.Get(MediaInfoLib::Stream_General, 0, L"Encoded_Date")));
  const std::optional<ClockTime> local = utc ? LocalClockTimeOfUtc(*utc) : std::nullopt;
  if (!local) return {MediaTime::NoTime, {}};
  return {MediaTime::Found, *local};
}

}  // namespace quenlo

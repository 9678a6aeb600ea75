/*
 * Finds a file's time by its extension. A photo reader, a video reader or no reader is chosen, and
 * the taken time in the file's own metadata is used when a reader applies. Otherwise, or when the
 * metadata holds no time, the modification time is used, turned into local clock time.
 * ParseClockTime checks metadata text field by field and then against the calendar.
 * KindsWithoutReader reports the ISO media kinds that a photo reader lacking that family cannot
 * handle.
 */
#include "FileTime.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "MediaTime.h"
#include "Text.h"

namespace quenlo {

namespace {

// The file kinds whose own time is read, by their extensions in lower case.
// The ISO media family (HEIC and its kin, CR3) needs a libexiv2 built with it.
constexpr std::string_view kIsoMediaPhotos[] = {"heic", "heif", "hif", "avif", "cr3"};
constexpr std::string_view kOtherPhotos[] = {"jpg", "jpeg", "jpe", "tif", "tiff", "png", "webp", "cr2", "nef",
                                             "nrw", "arw", "srw", "dng", "orf", "rw2", "raf", "pef"};
constexpr std::string_view kVideos[] = {"mp4", "m4v", "mov", "3gp"};

enum class Reader { None, Photo, Video };

template <std::size_t N>
bool Among(std::string_view ext, const std::string_view (&kinds)[N]) {
  return std::find(std::begin(kinds), std::end(kinds), ext) != std::end(kinds);
}

// An extension ("." included, or empty) in lower case, without its dot.
std::string KindName(std::string_view ext) {
  std::string kind;
  // Comparisons ignore case, so ".JPG" and "jpg" both become "jpg".
  if (ext.starts_with('.')) ext.remove_prefix(1);
  for (const char c : ext) kind += AsciiLower(c);
  return kind;
}

Reader ReaderFor(std::string_view ext) {
  const std::string kind = KindName(ext);
  // ISO media kinds go to the photo reader whatever it supports; KindsWithoutReader reports them
  // separately.
  if (Among(kind, kOtherPhotos) || Among(kind, kIsoMediaPhotos)) return Reader::Photo;
  if (Among(kind, kVideos)) return Reader::Video;
  return Reader::None;
}

// The number that two decimal digits at text[at] write, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
  const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  // "07" gives 7, while "7:" gives -1, which the callers' range checks then refuse.
  return digit(at) && digit(at + 1) ? (text[at] - '0') * 10 + (text[at + 1] - '0') : -1;
}

FileTime Modified(std::int64_t seconds) {
  const std::optional<ClockTime> time = LocalClockTime(seconds);
  // A moment localtime_r cannot convert yields a default FileTime, whose origin is Unreadable.
  if (!time) return {};
  return {TimeOrigin::Modified, *time};
}

}  // namespace

std::optional<ClockTime> LocalClockTime(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return std::nullopt;  // beyond any calendar year the system can name
  return ClockTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<ClockTime> ParseClockTime(std::string_view text) {
  // 19 is the length of "YYYY:MM:DD HH:MM:SS", so every index read below is in range.
  if (text.size() < 19) return std::nullopt;
  const auto dateSeparator = [&](std::size_t i) { return text[i] == ':' || text[i] == '-' || text[i] == '/'; };
  // The second date separator must match the first, so "2023:05-01 ..." is refused.
  if (!dateSeparator(4) || text[7] != text[4] || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  const int century = TwoDigits(text, 0), yearInCentury = TwoDigits(text, 2);
  const ClockTime t{century * 100 + yearInCentury, TwoDigits(text, 5),  TwoDigits(text, 8),
                    TwoDigits(text, 11),           TwoDigits(text, 14), TwoDigits(text, 17)};
  // A year of zero fails here, which refuses "0000:00:00 00:00:00".
  if (century < 0 || yearInCentury < 0 || t.Year < 1 || t.Hour < 0 || t.Hour > 23 || t.Minute < 0 ||
      t.Minute > 59 || t.Second < 0 || t.Second > 59)
    return std::nullopt;
  using namespace std::chrono;
  // Month and day are checked positive before the unsigned casts. ok() then refuses impossible
  // dates: "2023:02:29" fails, while "2024:02:29" passes.
  if (t.Month < 1 || t.Day < 1 ||
      !year_month_day{year{t.Year}, month{static_cast<unsigned>(t.Month)}, day{static_cast<unsigned>(t.Day)}}.ok())
    return std::nullopt;
  return t;
}

FileTime ReadFileTime(const std::string& path, TimeSource source) {
  const Reader reader =
      source == TimeSource::Modified ? Reader::None : ReaderFor(SplitFilePath(FinalComponent(path)).Ext);
  std::int64_t seconds = 0;
  if (reader == Reader::None) return fs::ModifiedTime(path, seconds) == 0 ? Modified(seconds) : FileTime{};
  fs::File file;
  // A file that cannot be opened is Unreadable, with no fall back to its modification time.
  if (file.OpenToLookInto(path) != 0) return {};
  const MediaTime media = reader == Reader::Photo ? ReadPhotoTime(file) : ReadVideoTime(file);
  switch (media.Outcome) {
    case MediaTime::Found: return {TimeOrigin::Taken, media.Time};
    // Metadata the reader cannot make sense of gives Unreadable rather than the modification time.
    case MediaTime::Unreadable: return {};
    case MediaTime::NoTime: break;
  }
  // The modification time comes from the file already opened.
  return file.ModifiedTime(seconds) == 0 ? Modified(seconds) : FileTime{};
}

std::vector<std::string> KindsWithoutReader(const RenameList& list, bool isoMediaReadable) {
  std::vector<std::string> kinds;
  // When ISO media is readable, every kind has a reader and the list stays empty.
  if (isoMediaReadable) return kinds;
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    std::string kind = KindName(list.EntryAt(pos).OldExt);
    if (!Among(kind, kIsoMediaPhotos)) continue;
    std::transform(kind.begin(), kind.end(), kind.begin(), AsciiUpper);
    // Each kind is kept once, in the order first met, so "heic" and ".HEIC" add one "HEIC".
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(std::move(kind));
  }
  return kinds;
}

bool IsoMediaReadable() { return PhotoReaderTakesIsoMedia(); }

}  // namespace quenlo

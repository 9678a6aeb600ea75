#include "core/media/FileTime.h"

#include <algorithm>

#include "core/fs/File.h"
#include "core/media/MediaTime.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

// The file kinds whose own time is read, by their extensions in lower case.
// The ISO media family (HEIC and its kin, CR3) needs a libexiv2 built with it.
constexpr std::string_view kIsoMediaPhotos[] = {"heic", "heif", "hif", "avif", "cr3"};
constexpr std::string_view kOtherPhotos[] = {"jpg", "jpeg", "jpe", "tif", "tiff", "png", "webp", "cr2", "nef",
                                             "nrw", "arw",  "srw", "dng", "orf",  "rw2", "raf",  "pef"};
constexpr std::string_view kVideos[] = {"mp4", "m4v", "mov", "3gp"};

enum class Reader { None, Photo, Video };

template <std::size_t N>
bool Among(std::string_view ext, const std::string_view (&kinds)[N]) {
  return std::find(std::begin(kinds), std::end(kinds), ext) != std::end(kinds);
}

// An extension ("." included, or empty) in lower case, without its dot.
std::string KindName(std::string_view ext) {
  std::string kind;
  if (ext.starts_with('.')) ext.remove_prefix(1);
  for (const char c : ext) kind += AsciiLower(c);
  return kind;
}

Reader ReaderFor(std::string_view ext) {
  const std::string kind = KindName(ext);
  if (Among(kind, kOtherPhotos) || Among(kind, kIsoMediaPhotos)) return Reader::Photo;
  if (Among(kind, kVideos)) return Reader::Video;
  return Reader::None;
}

FileTime Modified(std::int64_t seconds) {
  const std::optional<ClockTime> time = LocalClockTime(seconds);
  if (!time) return {};
  return {TimeOrigin::Modified, *time};
}

}  // namespace

FileTime ReadFileTime(const std::string& path, TimeSource source) {
  const Reader reader =
      source == TimeSource::Modified ? Reader::None : ReaderFor(SplitFilePath(FinalComponent(path)).Ext);
  std::int64_t seconds = 0;
  if (reader == Reader::None) return fs::ModifiedTime(path, seconds) == 0 ? Modified(seconds) : FileTime{};
  fs::File file;
  if (file.OpenToLookInto(path) != 0) return {};
  const MediaTime media = reader == Reader::Photo ? ReadPhotoTime(file) : ReadVideoTime(file);
  switch (media.Outcome) {
    case MediaTime::Found: return {TimeOrigin::Taken, media.Time};
    case MediaTime::Unreadable: return {};
    case MediaTime::NoTime: break;
  }
  return file.ModifiedTime(seconds) == 0 ? Modified(seconds) : FileTime{};
}

FileTime ReadFolderTime(const std::string& path) {
  std::int64_t seconds = 0;
  return fs::ModifiedTime(path, seconds, true) == 0 ? Modified(seconds) : FileTime{};
}

std::vector<std::string> KindsWithoutReader(const RenameList& list, bool isoMediaReadable) {
  std::vector<std::string> kinds;
  if (isoMediaReadable) return kinds;
  for (std::size_t pos = 0; pos < list.Count(); ++pos) {
    std::string kind = KindName(list.EntryAt(pos).OldExt);
    if (!Among(kind, kIsoMediaPhotos)) continue;
    std::transform(kind.begin(), kind.end(), kind.begin(), AsciiUpper);
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(std::move(kind));
  }
  return kinds;
}

bool IsoMediaReadable() { return PhotoReaderTakesIsoMedia(); }

}  // namespace quenlo

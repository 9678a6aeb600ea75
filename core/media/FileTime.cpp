/*
 * Gives a file or folder its time: files whose extension names a photo or video kind go to the
 * metadata readers, and all others, or media holding no time, fall back to the name or the
 * modification time as TakenFallback says. Modification seconds become local ClockTime through
 * LocalClockTime. Any failure to read the modification time, open the file or convert the seconds
 * returns a default FileTime, whose origin is Unreadable.
 */
#include "core/media/FileTime.h"

#include <algorithm>

#include "core/fs/File.h"
#include "core/list/RenameList.h"
#include "core/media/MediaTime.h"
#include "core/media/NameTime.h"
#include "core/text/Text.h"

namespace quenlo {

namespace {

// The file kinds whose own time is read, by their extensions in lower case.
constexpr std::string_view kPhotos[] = {"jpg",  "jpeg", "jpe",  "tif", "tiff", "png", "webp", "heic",
                                        "heif", "hif",  "avif", "cr2", "cr3",  "nef", "nrw",  "arw",
                                        "srw",  "dng",  "orf",  "rw2", "raf",  "pef"};
constexpr std::string_view kVideos[] = {"mp4", "m4v", "mov", "3gp"};

enum class Reader { None, Photo, Video };

template <std::size_t N>
bool Among(std::string_view ext, const std::string_view (&kinds)[N]) {
  return std::find(std::begin(kinds), std::end(kinds), ext) != std::end(kinds);
}

Reader ReaderFor(std::string_view ext) {
  // The dot is optional and letters are lowered one by one, so ".JPG", "Jpg" and "jpg" all pick
  // Reader::Photo.
  if (ext.starts_with('.')) ext.remove_prefix(1);
  std::string kind;
  for (const char c : ext) kind += AsciiLower(c);
  if (Among(kind, kPhotos)) return Reader::Photo;
  if (Among(kind, kVideos)) return Reader::Video;
  return Reader::None;
}

FileTime Modified(std::int64_t seconds) {
  const std::optional<ClockTime> time = LocalClockTime(seconds);
  // A moment localtime_r cannot name gives a default FileTime, that is Unreadable.
  if (!time) return {};
  return {TimeOrigin::Modified, *time};
}

// The time of a file or folder without a time taken, as fallback says, given
// its modification time.
FileTime WithoutTakenTime(const std::string& path, TakenFallback fallback, std::int64_t modified) {
  switch (fallback) {
    // Keep ignores the modification time and returns a zero ClockTime, which Kept does not use.
    case TakenFallback::Keep: return {TimeOrigin::Kept, {}};
    case TakenFallback::NameThenModified:
      // A name that holds no time breaks out to the modification time below.
      if (const std::optional<ClockTime> time = TimeInName(FinalComponent(path))) return {TimeOrigin::Name, *time};
      break;
    case TakenFallback::Modified: break;
  }
  return Modified(modified);
}

}  // namespace

FileTime ReadFileTime(const std::string& path, TimeSource source, TakenFallback fallback) {
  // Forcing the fallback means neither the metadata nor the name is consulted for this source.
  if (source == TimeSource::Modified) fallback = TakenFallback::Modified;
  const Reader reader =
      source == TimeSource::Modified ? Reader::None : ReaderFor(SplitFilePath(FinalComponent(path)).Ext);
  std::int64_t seconds = 0;
  // Files without a reader are never opened; their modification time comes from the path.
  if (reader == Reader::None)
    return fs::ModifiedTime(path, seconds) == 0 ? WithoutTakenTime(path, fallback, seconds) : FileTime{};
  fs::File file;
  if (file.OpenToLookInto(path) != 0) return {};
  const MediaTime media = reader == Reader::Photo ? ReadPhotoTime(file) : ReadVideoTime(file);
  switch (media.Outcome) {
    case MediaTime::Found: return {TimeOrigin::Taken, media.Time};
    // An unreadable photo or video does not fall back to its name or modification time.
    case MediaTime::Unreadable: return {};
    case MediaTime::NoTime: break;
  }
  // The modification time is read through the file already open.
  return file.ModifiedTime(seconds) == 0 ? WithoutTakenTime(path, fallback, seconds) : FileTime{};
}

FileTime ReadFolderTime(const std::string& path, TimeSource source, TakenFallback fallback) {
  if (source == TimeSource::Modified) fallback = TakenFallback::Modified;
  std::int64_t seconds = 0;
  return fs::ModifiedTime(path, seconds, true) == 0 ? WithoutTakenTime(path, fallback, seconds) : FileTime{};
}

}  // namespace quenlo

// Naming by time: reading the taken times of many photos and videos whose
// files the system has just seen (a warm cache), as after a file manager
// showed the folder.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "core/rules/DateTimeNaming.h"
#include "support/MediaFiles.h"
#include "support/PinnedTimeZone.h"

using namespace quenlo;

namespace {

enum class Media { Jpeg, Heic, Mp4 };

// A JPEG as phones write them, as far as its reader goes: Exif with the
// camera's settings, GPS and a thumbnail, and an XMP packet. The picture
// data after the metadata is never read.
std::string PhoneJpeg(const TestDir& dir) {
  const std::string path =
      MakePhoto(dir, ".phone.jpg", PhotoKind::Jpeg, {"2024:05:01 10:20:30", "2024:05:01 10:20:30"});
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
  image->readMetadata();
  Exiv2::ExifData& exif = image->exifData();
  exif["Exif.Image.Make"] = "Quenlo Phone Maker";
  exif["Exif.Image.Model"] = "Model 12 Pro";
  exif["Exif.Image.Orientation"] = uint16_t(1);
  exif["Exif.Image.Software"] = "Camera 4.2.1";
  exif["Exif.Image.DateTime"] = "2024:05:01 10:20:30";
  exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 120);
  exif["Exif.Photo.FNumber"] = Exiv2::URational(18, 10);
  exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(100);
  exif["Exif.Photo.SubSecTimeOriginal"] = "123";
  exif["Exif.Photo.OffsetTimeOriginal"] = "+08:00";
  exif["Exif.Photo.FocalLength"] = Exiv2::URational(54, 10);
  exif["Exif.Photo.PixelXDimension"] = uint32_t(4032);
  exif["Exif.Photo.PixelYDimension"] = uint32_t(3024);
  exif["Exif.Photo.LensModel"] = "back camera 5.4mm f/1.8";
  exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
  exif["Exif.GPSInfo.GPSLatitude"] = "39/1 54/1 2700/100";
  exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
  exif["Exif.GPSInfo.GPSLongitude"] = "116/1 23/1 3000/100";
  const std::string thumbnail = media_files::JpegBytes(dir, {});
  Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumbnail.data()),
                                          static_cast<long>(thumbnail.size()));
  image->xmpData()["Xmp.xmp.CreatorTool"] = "Camera 4.2.1";
  image->xmpData()["Xmp.xmp.CreateDate"] = "2024-05-01T10:20:30+08:00";
  image->xmpData()["Xmp.photoshop.DateCreated"] = "2024-05-01T10:20:30+08:00";
  image->writeMetadata();
  return media_files::ReadAll(path);
}

// count files of one kind in a folder made once per process (and removed at
// its end), listed in that order; the first read of each warms the cache.
RenameList& ListOf(Media media, std::size_t count) {
  static std::map<std::pair<Media, std::size_t>, std::pair<std::unique_ptr<TestDir>, std::unique_ptr<RenameList>>> made;
  auto& [dir, list] = made[{media, count}];
  if (list) return *list;
  dir = std::make_unique<TestDir>();
  list = std::make_unique<RenameList>();
  std::string bytes, ext;
  switch (media) {
    case Media::Jpeg: bytes = PhoneJpeg(*dir), ext = ".jpg"; break;
    case Media::Heic:
      bytes = media_files::ReadAll(std::string(QUENLO_MEDIA_FIXTURES) + "/photo.heic"), ext = ".heic";
      break;
    case Media::Mp4:
      bytes = media_files::ReadAll(std::string(QUENLO_MEDIA_FIXTURES) + "/video.mp4"), ext = ".mp4";
      break;
  }
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < count; ++i) {
    paths.push_back(dir->Path("IMG_" + std::to_string(i) + ext));
    // Videos as cameras write them: a minute of 50 Mbit/s (a hole on disk)
    // before the movie header.
    if (media == Media::Mp4)
      WriteWithLongerMovieData(paths.back(), bytes, 375u << 20);
    else
      media_files::WriteAll(paths.back(), bytes);
  }
  list->AddFiles(paths);
  ApplyDateTimeNames(
      *list, {TimeSource::Taken, TakenFallback::NameThenModified, "yyyyMMdd_HHmmss", TimePlacement::Replace, true});
  return *list;
}

// The whole rule as OK in its dialog runs it: reading every time, formatting
// it and numbering the equal ones (here every file has the same time).
void BM_NameByTakenTime(benchmark::State& state, Media media) {
  const PinnedTimeZone china("CST-8");
  const auto count = static_cast<std::size_t>(state.range(0));
  RenameList& list = ListOf(media, count);
  for (auto _ : state) {
    const RuleOutcome outcome = ApplyDateTimeNames(
        list, {TimeSource::Taken, TakenFallback::NameThenModified, "yyyyMMdd_HHmmss", TimePlacement::Replace, true});
    if (outcome.Unreadable + outcome.Kept != 0 || list.EntryAt(0).NewName.size() != 15)
      state.SkipWithError("a file gave no taken time");
  }
  state.counters["files"] = double(count);
}
BENCHMARK_CAPTURE(BM_NameByTakenTime, Jpeg, Media::Jpeg)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_NameByTakenTime, Heic, Media::Heic)->Arg(1'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_NameByTakenTime, Mp4, Media::Mp4)->Arg(1'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Taken times of photos: the Exif of JPEG and ISO media photos is found here
// and decoded by libexiv2; other formats are read by libexiv2 through the
// file this program opened.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fs/File.h"
#include "core/media/ExifSearch.h"
#include "core/media/Exiv2Input.h"
#include "core/media/MediaTime.h"

namespace quenlo {

namespace {

// The Exif segment follows the start of the image at once, or after a JFIF
// segment or a few other application segments; no camera writes dozens
// before it.
constexpr int kMostSegments = 64;

MediaTime TakenTime(const Exiv2::ExifData& exif) {
  // DateTimeOriginal sits in the Exif directory; TIFF/EP files may keep it in
  // the first image directory instead.
  static const Exiv2::ExifKey kOriginal("Exif.Photo.DateTimeOriginal");
  static const Exiv2::ExifKey kOriginalInImage("Exif.Image.DateTimeOriginal");
  static const Exiv2::ExifKey kDigitized("Exif.Photo.DateTimeDigitized");
  for (const Exiv2::ExifKey* key : {&kOriginal, &kOriginalInImage, &kDigitized}) {
    const auto found = exif.findKey(*key);
    if (found == exif.end()) continue;
    if (const std::optional<ClockTime> time = ParseClockTime(found->toString())) return {MediaTime::Found, *time};
  }
  return {MediaTime::NoTime, {}};
}

// The taken time in an Exif block found in the file.
MediaTime DecodedTime(ExifSearch search, const std::string& tiff) {
  switch (search) {
    case ExifSearch::Found: {
      Exiv2::ExifData exif;
      Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff.data()),
                                static_cast<std::uint32_t>(tiff.size()));
      return TakenTime(exif);
    }
    case ExifSearch::Absent: return {MediaTime::NoTime, {}};
    case ExifSearch::Damaged:
    case ExifSearch::ReadFailed: break;
  }
  return {};
}

// The library's warnings about odd files go nowhere: a file it cannot read
// is counted, and its name stays.
void Prepare() {
  static std::once_flag muted;
  std::call_once(muted, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

}  // namespace

ExifSearch FindJpegExif(fs::File& file, std::string& tiff) {
  // Phones write the Exif segment first, so the first block of the file
  // mostly holds it whole. The block is kept from file to file: a fresh one
  // for each costs as much as the walk.
  thread_local std::vector<char> buffer(64 * 1024);
  std::size_t got = 0;
  if (file.ReadAt(0, buffer.data(), buffer.size(), got) != 0) return ExifSearch::ReadFailed;
  const std::string_view block(buffer.data(), got);
  std::string scratch;
  // The n bytes at offset at, or nothing when the file ends before them.
  const auto bytes = [&](long long at, std::size_t n, std::optional<std::string_view>& out) {
    if (at + static_cast<long long>(n) <= static_cast<long long>(block.size())) {
      out = block.substr(static_cast<std::size_t>(at), n);
      return true;
    }
    scratch.resize(n);
    std::size_t read = 0;
    if (file.ReadAt(at, scratch.data(), n, read) != 0) return false;
    out = read == n ? std::optional<std::string_view>(scratch) : std::nullopt;
    return true;
  };
  const auto byte = [](std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (!block.starts_with("\xFF\xD8")) return ExifSearch::Damaged;
  long long at = 2;
  for (int segments = 0; segments < kMostSegments; ++segments) {
    std::optional<std::string_view> header;
    if (!bytes(at, 4, header)) return ExifSearch::ReadFailed;
    // Where a segment must start, anything but a marker is damage.
    if (!header || byte(*header, 0) != 0xFF) return ExifSearch::Damaged;
    const unsigned marker = byte(*header, 1);
    if (marker == 0xFF) {  // a fill byte before the marker
      ++at;
      continue;
    }
    // Past the application segments and comments come the tables and the
    // picture, which no Exif follows.
    if ((marker < 0xE0 || marker > 0xEF) && marker != 0xFE) return ExifSearch::Absent;
    const unsigned length = byte(*header, 2) << 8 | byte(*header, 3);
    if (length < 2) return ExifSearch::Damaged;
    if (marker == 0xE1 && length >= 8) {  // APP1: Exif, or the XMP packet
      std::optional<std::string_view> part;
      if (!bytes(at + 4, 6, part)) return ExifSearch::ReadFailed;
      if (!part) return ExifSearch::Damaged;
      if (*part == std::string_view("Exif\0\0", 6)) {
        if (!bytes(at + 10, length - 8, part)) return ExifSearch::ReadFailed;
        if (!part) return ExifSearch::Damaged;
        tiff.assign(*part);
        return ExifSearch::Found;
      }
    }
    at += 2 + length;
  }
  return ExifSearch::Absent;
}

MediaTime ReadPhotoTime(fs::File& file) {
  Prepare();
  try {
    // The file's own first bytes tell its format, whatever its name says
    // (phones export HEIC photos as .jpg, and JPEG ones as .heic).
    char start[12] = {};
    std::size_t got = 0;
    if (file.ReadAt(0, start, sizeof start, got) != 0) return {};
    const std::string_view head(start, got);
    std::string tiff;
    if (head.starts_with("\xFF\xD8")) return DecodedTime(FindJpegExif(file, tiff), tiff);
    if (head.size() >= 8 && head.substr(4, 4) == "ftyp") return DecodedTime(FindIsoExif(file, tiff), tiff);
      // Everything else (TIFF and the raw formats built on it, PNG, WebP) is
      // read by the library. libexiv2 0.27 takes and gives ownership in
      // std::auto_ptr, which C++11 deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(LookingInput(file));
#pragma GCC diagnostic pop
    if (!image.get()) return {};  // no format the library knows
    image->readMetadata();
    return TakenTime(image->exifData());
  } catch (const std::exception&) {
    // A corrupt or truncated file, or a read error: the library says no more
    // than that it could not read it.
    return {};
  }
}

}  // namespace quenlo

// Taken times of photos, read by libexiv2 through a file this program opened.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <exiv2/bmffimage.hpp>
#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fs/File.h"
#include "core/media/Exiv2Input.h"
#include "core/media/MediaTime.h"

namespace quenlo {

namespace {

// What a JPEG's own layout says of its Exif: the segments before the picture
// data, one of which may be the APP1 segment that starts "Exif\0\0".
enum class JpegExif { Found, Absent, Unsure, ReadFailed };

// Finds a JPEG's Exif segment by walking its segments from the start. Unsure
// for anything that does not follow the layout (no JPEG, a length past the
// end, a marker without a length before the picture data).
JpegExif FindJpegExif(fs::File& file, std::string& exif) {
  // Phones write the Exif segment first, so the first block of the file
  // mostly holds it whole. The block is kept from file to file: a fresh one
  // for each costs as much as the walk.
  thread_local std::vector<char> buffer(64 * 1024);
  std::size_t got = 0;
  if (file.ReadAt(0, buffer.data(), buffer.size(), got) != 0) return JpegExif::ReadFailed;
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
  if (!block.starts_with("\xFF\xD8")) return JpegExif::Unsure;
  long long at = 2;
  for (;;) {
    std::optional<std::string_view> header;
    if (!bytes(at, 4, header)) return JpegExif::ReadFailed;
    if (!header || byte(*header, 0) != 0xFF) return JpegExif::Unsure;
    const unsigned marker = byte(*header, 1);
    if (marker == 0xDA || marker == 0xD9) return JpegExif::Absent;  // the picture data, or the end
    if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) return JpegExif::Unsure;
    const unsigned length = byte(*header, 2) << 8 | byte(*header, 3);
    if (length < 2) return JpegExif::Unsure;
    if (marker == 0xE1 && length >= 8) {  // APP1: Exif, or the XMP packet
      std::optional<std::string_view> part;
      if (!bytes(at + 4, 6, part)) return JpegExif::ReadFailed;
      if (!part) return JpegExif::Unsure;
      if (*part == std::string_view("Exif\0\0", 6)) {
        if (!bytes(at + 10, length - 8, part)) return JpegExif::ReadFailed;
        if (!part) return JpegExif::Unsure;
        exif.assign(*part);
        return JpegExif::Found;
      }
    }
    at += 2 + length;
  }
}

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

// The library's warnings about odd files go nowhere: a file it cannot read
// is counted, and its name stays.
bool Prepared() {
  static const bool isoMedia = [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    return Exiv2::enableBMFF(true);
  }();
  return isoMedia;
}

}  // namespace

bool PhotoReaderTakesIsoMedia() { return Prepared(); }

MediaTime ReadPhotoTime(fs::File& file) {
  Prepared();
  try {
    // A JPEG's Exif segment goes to the library's Exif decoder alone: read
    // whole, the library would also parse the XMP packet that phones write
    // beside it, which costs several times more than the Exif.
    std::string segment;
    switch (FindJpegExif(file, segment)) {
      case JpegExif::Found: {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(segment.data()),
                                  static_cast<std::uint32_t>(segment.size()));
        return TakenTime(exif);
      }
      case JpegExif::Absent: return {MediaTime::NoTime, {}};
      case JpegExif::ReadFailed: return {};
      case JpegExif::Unsure: break;
    }
      // libexiv2 0.27 takes and gives ownership in std::auto_ptr, which C++11
      // deprecated.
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

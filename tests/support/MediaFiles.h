#pragma once

// Photos and videos for the tests and benchmarks that read times: photos are
// made here with libexiv2 (link it), each a tiny picture of its kind carrying
// the Exif dates asked for; the formats that libexiv2 cannot write are put
// together from their documented boxes and directories. Videos, HEIC and
// AVIF are copied from the files in tests/media/ (see make-fixtures.sh
// there).

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <exiv2/exiv2.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/TestDir.h"

enum class PhotoKind { Jpeg, Png, Tiff, WebP, Cr2, Orf, Rw2, Cr3 };

// The Exif dates a made photo carries; nullptr leaves one out.
struct ExifDates {
  const char* original = nullptr;
  const char* digitized = nullptr;
};

namespace media_files {

inline std::string Le32(std::uint32_t v) {
  return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}
inline std::string Be32(std::uint32_t v) {
  return {char(v >> 24 & 0xFF), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}
inline std::string Box(const std::string& type, const std::string& body) {
  return Be32(static_cast<std::uint32_t>(8 + body.size())) + type + body;
}

// A first image directory with one entry (ImageWidth 1) and no next one.
inline std::string OneEntryDirectory() {
  return std::string("\x01\x00\x00\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 18);
}

// The little-endian TIFF structure with one directory of ASCII Exif dates,
// as a CR3 file keeps its Exif directory.
inline std::string ExifDirectory(const ExifDates& dates) {
  std::string entries, values;
  int count = 0;
  const std::uint32_t valuesAt = 8 + 2 + 2 * 12 + 4;
  for (const auto& [tag, text] : {std::pair{"\x03\x90", dates.original}, std::pair{"\x04\x90", dates.digitized}}) {
    if (!text) continue;
    entries += std::string(tag, 2) + std::string("\x02\x00\x14\x00\x00\x00", 6) +
               Le32(valuesAt + static_cast<std::uint32_t>(values.size()));
    values += std::string(text, 19) + '\0';
    ++count;
  }
  entries.resize(2 * 12, '\0');  // unused room keeps the values where they were placed
  return std::string("II*\0\x08\0\0\0", 8) + char(count) + '\0' + entries + Le32(0) + values;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline void SetDates(Exiv2::Image& image, const ExifDates& dates) {
  if (dates.original) image.exifData()["Exif.Photo.DateTimeOriginal"] = dates.original;
  if (dates.digitized) image.exifData()["Exif.Photo.DateTimeDigitized"] = dates.digitized;
  image.writeMetadata();
}

// A JPEG with the dates, as bytes.
inline std::string JpegBytes(const TestDir& dir, const ExifDates& dates) {
  const std::string path = dir.Path(".scratch.jpg");
  SetDates(*Exiv2::ImageFactory::create(Exiv2::ImageType::jpeg, path), dates);
  std::string bytes = ReadAll(path);
  std::filesystem::remove(path);
  return bytes;
}

}  // namespace media_files

// Makes the photo dir/name of the given kind with the given dates; returns its path.
inline std::string MakePhoto(const TestDir& dir, const std::string& name, PhotoKind kind, ExifDates dates = {}) {
  using namespace media_files;
  Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  const std::string path = dir.Path(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const auto fromBase = [&](const std::string& base) {
    WriteAll(path, base);
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    SetDates(*image, dates);
  };
  switch (kind) {
    case PhotoKind::Jpeg: SetDates(*Exiv2::ImageFactory::create(Exiv2::ImageType::jpeg, path), dates); break;
    case PhotoKind::Png: SetDates(*Exiv2::ImageFactory::create(Exiv2::ImageType::png, path), dates); break;
    case PhotoKind::Tiff: fromBase(std::string("II*\0\x08\0\0\0", 8) + OneEntryDirectory()); break;
    case PhotoKind::Cr2: fromBase(std::string("II*\0\x10\0\0\0CR\x02\0\0\0\0\0", 16) + OneEntryDirectory()); break;
    case PhotoKind::Orf: fromBase(std::string("IIRO\x08\0\0\0", 8) + OneEntryDirectory()); break;
    case PhotoKind::WebP:  // a 1 x 1 lossless picture
      fromBase(std::string("RIFF\x1c\0\0\0WEBPVP8L\x0f\0\0\0/\0\0\0\0\x07\x10\xfd\x8f\xfe\x07\"\xa2\xff\x01\0", 36));
      break;
    case PhotoKind::Rw2: {
      // Panasonic's raw keeps its Exif in the JPEG preview of its first directory.
      const std::string jpeg = JpegBytes(dir, dates);
      const std::uint32_t previewAt = 24 + 2 + 12 + 4;
      WriteAll(path, std::string("IIU\0\x18\0\0\0", 8) + std::string(16, '\0') +
                         std::string("\x01\x00\x2e\x00\x07\x00", 6) + Le32(static_cast<std::uint32_t>(jpeg.size())) +
                         Le32(previewAt) + Le32(0) + jpeg);
      break;
    }
    case PhotoKind::Cr3: {
      // Canon's ISO media raw keeps its Exif directory in a CMT2 box, inside
      // Canon's own uuid box of the movie box.
      const std::string canon("\x85\xc0\xb6\x87\x82\x0f\x11\xe0\x81\x11\xf4\xce\x46\x2b\x6a\x48", 16);
      WriteAll(path, Box("ftyp", std::string("crx \0\0\0\1crx isom", 16)) +
                         Box("moov", Box("uuid", canon + Box("CMT2", ExifDirectory(dates)))));
      break;
    }
  }
  return path;
}

// Copies media/fixture into dir as name; returns its path.
inline std::string CopyMedia(const TestDir& dir, const std::string& fixture, const std::string& name) {
  const std::string path = dir.Path(name);
  std::filesystem::copy_file(std::string(QUENLO_MEDIA_FIXTURES) + "/" + fixture, path,
                             std::filesystem::copy_options::overwrite_existing);
  return path;
}

// Writes the MP4 or MOV file bytes to path with its movie data (the mdat box,
// which must come before the movie header) grown by growth bytes of zeros,
// as a long recording has them; the zeros are a hole that takes no disk.
inline void WriteWithLongerMovieData(const std::string& path, std::string bytes, std::uint32_t growth) {
  const std::size_t mdat = bytes.find("mdat");
  if (mdat == std::string::npos || mdat < 4 || bytes.find("moov") < mdat)
    throw std::runtime_error("no mdat before moov");
  const std::size_t start = mdat - 4;
  std::uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<unsigned char>(bytes[start + i]);
  bytes.replace(start, 4, media_files::Be32(size + growth));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(start + size));
  out.seekp(growth, std::ios::cur);
  out.write(bytes.data() + start + size, static_cast<std::streamsize>(bytes.size() - start - size));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Gives the file at path its modification time and, when given, its access
// time, in seconds since 1970.
inline void SetFileTimes(const std::string& path, std::int64_t modified, std::int64_t accessed = -1) {
  timespec times[2] = {{}, {static_cast<time_t>(modified), 0}};
  times[0] = accessed < 0 ? timespec{0, UTIME_OMIT} : timespec{static_cast<time_t>(accessed), 0};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("utimensat " + path);
}

// Taken times of photos, read by libexiv2 through a file this program opened.
#include <exiv2/basicio.hpp>
#include <exiv2/bmffimage.hpp>
#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MediaTime.h"

namespace quenlo {

namespace {

// Hands libexiv2 the bytes of a file opened here, read-only: the library
// never opens a path of its own. Reads go through a window of the file, as
// the readers ask for a few bytes at a time; a reader that wants the whole
// file (TIFF and the raw formats built on it) gets it mapped, never copied.
class LookingIo final : public Exiv2::BasicIo {
 public:
  explicit LookingIo(fs::File& file) : file_(file), size_(file.Size()) {}

  int open() override {
    pos_ = 0;
    eof_ = false;
    return 0;
  }
  int close() override { return munmap(); }  // the file itself stays with its owner
  long write(const Exiv2::byte*, long) override { return 0; }
  long write(Exiv2::BasicIo&) override { return 0; }
  int putb(Exiv2::byte) override { return EOF; }
  void transfer(Exiv2::BasicIo&) override { throw Exiv2::Error(Exiv2::kerFunctionNotSupported, "transfer"); }

  Exiv2::DataBuf read(long count) override {
    // A corrupt length asks for no more than the file holds.
    Exiv2::DataBuf buffer(static_cast<long>(std::clamp<long long>(count, 0, size_ - std::min(pos_, size_))));
    buffer.size_ = read(buffer.pData_, buffer.size_);
    return buffer;
  }

  long read(Exiv2::byte* out, long count) override {
    long done = 0;
    while (done < count) {
      if (pos_ >= size_) {
        eof_ = true;
        break;
      }
      if (pos_ < windowStart_ || pos_ >= windowStart_ + static_cast<long long>(window_.size())) {
        if (!Fill()) break;
      }
      const auto offset = static_cast<std::size_t>(pos_ - windowStart_);
      const long n = std::min<long>(count - done, static_cast<long>(window_.size() - offset));
      std::memcpy(out + done, window_.data() + offset, static_cast<std::size_t>(n));
      done += n;
      pos_ += n;
    }
    return done;
  }

  int getb() override {
    Exiv2::byte b = 0;
    return read(&b, 1) == 1 ? b : EOF;
  }

  int seek(long offset, Position from) override {
    const long long base = from == beg ? 0 : from == cur ? pos_ : size_;
    const long long target = base + offset;
    if (target < 0) return 1;
    if (target > size_) {
      eof_ = true;
      return 1;
    }
    pos_ = target;
    eof_ = false;
    return 0;
  }

  Exiv2::byte* mmap(bool isWriteable) override {
    const char* data = nullptr;
    if (isWriteable) throw Exiv2::Error(Exiv2::kerFunctionNotSupported, "writeable mmap");
    if (const int error = file_.Map(data)) throw Exiv2::Error(Exiv2::kerCallFailed, path(), fs::Reason(error), "mmap");
    // libexiv2 only reads through the pointer it asked for read-only.
    return reinterpret_cast<Exiv2::byte*>(const_cast<char*>(data));
  }
  int munmap() override {
    file_.Unmap();
    return 0;
  }

  long tell() const override { return static_cast<long>(pos_); }
  size_t size() const override { return static_cast<size_t>(size_); }
  bool isopen() const override { return true; }
  int error() const override { return error_; }
  bool eof() const override { return eof_; }
  std::string path() const override { return file_.Path(); }

 private:
  // Reads the window of the file that starts at the current position.
  bool Fill() {
    constexpr std::size_t kWindow = 64 * 1024;
    window_.resize(kWindow);
    std::size_t got = 0;
    if (const int error = file_.ReadAt(pos_, window_.data(), kWindow, got)) error_ = error;
    window_.resize(got);
    windowStart_ = pos_;
    if (got == 0) eof_ = true;
    return got > 0;
  }

  fs::File& file_;
  const long long size_;
  long long pos_ = 0;
  bool eof_ = false;
  int error_ = 0;
  std::vector<char> window_;
  long long windowStart_ = 0;
};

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
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(Exiv2::BasicIo::AutoPtr(new LookingIo(file)));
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

#include "core/media/Exiv2Input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exiv2/error.hpp>
#include <vector>

#include "core/fs/File.h"

namespace quenlo {

namespace {

// Reads go through a window of the file, as the readers ask for a few bytes
// at a time; a reader that wants the whole file (TIFF and the raw formats
// built on it) gets it mapped, never copied.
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

}  // namespace

Exiv2::BasicIo::AutoPtr LookingInput(fs::File& file) { return Exiv2::BasicIo::AutoPtr(new LookingIo(file)); }

}  // namespace quenlo

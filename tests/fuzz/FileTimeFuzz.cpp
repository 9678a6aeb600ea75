// Feeds arbitrary bytes, as a photo or a video, to the reading of taken
// times: the JPEG segment walk, what libexiv2 is handed, and the reader of
// movie headers.
// A crash, a hang or a sanitizer report is a failure. See CMakeLists.txt.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/media/FileTime.h"
#include "support/TestDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TestDir dir;
  // The first byte picks the reader, by the name the file gets.
  static const char* const kNames[] = {"photo.jpg", "photo.tif", "photo.heic", "photo.cr3", "video.mp4", "video.mov"};
  if (size == 0) return 0;
  const std::string path = dir.Path(kNames[data[0] % std::size(kNames)]);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  quenlo::ReadFileTime(path, quenlo::TimeSource::Taken);
  return 0;
}

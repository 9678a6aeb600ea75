// Feeds arbitrary bytes, as a music file of some kind, to the reading of
// tags: TagLib's parser of that kind through this program's read-only input,
// and the decoding of text declared Latin-1 in the encoding chosen.
// A crash, a hang or a sanitizer report is a failure. See CMakeLists.txt.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/media/MusicTags.h"
#include "support/TestDir.h"

// The first byte picks the kind, by the name the file gets; the second the
// encoding. MusicSeeds.cpp writes inputs in this form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TestDir dir;
  static const char* const kNames[] = {"a.mp3", "a.flac", "a.ogg", "a.opus", "a.m4a", "a.ape", "a.wv",
                                       "a.mpc", "a.wma",  "a.wav", "a.aiff", "a.tta", "a.spx"};
  if (size < 2) return 0;
  const std::string path = dir.Path(kNames[data[0] % std::size(kNames)]);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
  // A small read limit keeps every input quick; the limit's own cut is
  // exercised with it.
  quenlo::ReadMusicTags(path, static_cast<quenlo::TagEncoding>(data[1] % 4), 1u << 20);
  return 0;
}

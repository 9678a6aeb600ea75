#pragma once

// The boxes of ISO media files (MP4, MOV, HEIC, AVIF, CR3): a sequence of
// boxes, each a size and a four-letter type, some holding boxes in turn.
// Readers go from box to box by the sizes alone and only ever look at the
// few boxes they need, at the depth where they belong: a damaged or hostile
// file can make them give up, never walk or read without end.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fs/File.h"

namespace quenlo::iso {

struct Box {
  long long body = 0;  // where its contents start
  long long end = 0;   // where the next box starts
};

// The big-endian number of count bytes (at most 8).
std::uint64_t BigEndian(const unsigned char* bytes, int count);
inline std::uint64_t BigEndian(std::string_view bytes, std::size_t at, int count) {
  return BigEndian(reinterpret_cast<const unsigned char*>(bytes.data()) + at, count);
}

// What a search for a box found.
enum class Found { Yes, No, Damaged, ReadFailed };

// Finds the first box of the given type among those from at up to end,
// passing over at most a fixed number of others. No: the boxes end without
// it. Damaged: a box that does not fit, a type that is no four printable
// letters, or too many boxes.
Found FindBox(fs::File& file, long long at, long long end, std::string_view type, Box& box);

// Reads the contents of a box of at most maxSize bytes into out; Damaged when
// it is larger.
Found ReadBody(fs::File& file, const Box& box, long long maxSize, std::string& out);

}  // namespace quenlo::iso

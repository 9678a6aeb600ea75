// The helper that reads music tags for the program, one file after the
// other, in a process of its own: see ReadMusicTagsApart. Its arguments are
// those of TagReaderArguments.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fs/LineReader.h"
#include "core/media/TagReading.h"

namespace {

// AddressSanitizer reserves terabytes of address space for itself and fails
// once it cannot map more, so a sanitizer build is bounded in time only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBoundMemory = false;
#elif defined(__has_feature)
constexpr bool kBoundMemory = !__has_feature(address_sanitizer);
#else
constexpr bool kBoundMemory = true;
#endif

// Bounds the address space of this process to what it has mapped now and
// extra bytes more; past it, allocations fail and the file being read lacks
// its tags. 0 or the system's error number.
int LimitFurtherMemory(std::size_t extra) {
  // The first number of statm is the size of the address space in pages.
  unsigned long long pages = 0;
  bool read = false;
  const int error = quenlo::fs::ForEachLine("/proc/self/statm", 256, 4096, [&](std::string_view line) {
    read = std::sscanf(std::string(line).c_str(), "%llu", &pages) == 1;
  });
  if (error != 0) return error;
  if (!read) return EIO;
  const auto limit = static_cast<rlim_t>(pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) + extra);
  const rlimit bound{limit, limit};
  return ::setrlimit(RLIMIT_AS, &bound) == 0 ? 0 : errno;
}

}  // namespace

int main(int argc, char* argv[]) {
  quenlo::TagEncoding encoding;
  quenlo::TagReadLimits limits;
  if (!quenlo::ParseTagReaderArguments(std::vector<std::string>(argv + 1, argv + argc), encoding, limits)) {
    std::fprintf(stderr, "usage: %s ENCODING READ-LIMIT MEMORY-LIMIT (started by quenlo-rename)\n", argv[0]);
    return 2;
  }
  if (kBoundMemory) {
    if (const int error = LimitFurtherMemory(limits.Memory)) {
      std::fprintf(stderr, "%s: cannot bound its memory (error %d)\n", argv[0], error);
      return 1;
    }
  }
  return quenlo::ServeMusicTags(STDIN_FILENO, STDOUT_FILENO, [&](const std::string& path) {
    return quenlo::ReadMusicTags(path, encoding, limits.Read);
  });
}

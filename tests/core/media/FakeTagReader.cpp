// A helper for the tests of reading tags apart: it answers as the real one
// does, except for files whose names ask it to misbehave: "hang" (it never
// answers), "crash" (it dies at once), "babble" (it answers nonsense).
#include <unistd.h>

#include <csignal>
#include <string>

#include "core/media/TagReading.h"

int main() {
  return quenlo::ServeMusicTags(STDIN_FILENO, STDOUT_FILENO, [](const std::string& path) {
    if (path.find("hang") != std::string::npos) ::pause();
    if (path.find("crash") != std::string::npos) std::raise(SIGKILL);
    if (path.find("babble") != std::string::npos) {
      const std::string nonsense = "\x20\x00\x00\x00not what was asked";
      if (::write(STDOUT_FILENO, nonsense.data(), nonsense.size()) < 0) return quenlo::MusicTags();
    }
    return quenlo::ReadMusicTags(path, quenlo::TagEncoding::Auto, 64u << 20);
  });
}

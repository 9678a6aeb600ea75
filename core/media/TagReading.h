#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/media/MusicTags.h"
#include "core/util/Progress.h"

namespace quenlo {

// The file name of the helper program that reads tags, installed beside the
// program.
inline constexpr const char* kTagReaderName = "quenlo-tag-reader";

// How much one file may take of the helper that reads its tags.
struct TagReadLimits {
  std::chrono::milliseconds PerFile{1000};  // from the answer before it
  std::size_t Memory = 64u << 20;           // bytes of memory beyond the helper's own
  std::size_t Read = 64u << 20;             // bytes of the file
};

// The helper could not be started or did not answer: no tags can be read.
class TagReaderUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the music tags of the files at paths in a helper process, the
// program at helper, so that no file can take more time or memory than
// limits give it, nor end this process by a fault in the library: a file
// whose reading passes a bound or ends the helper lacks its tags, and a new
// helper reads the files after it. Fills tags by position; files of kinds
// without tags (HasMusicTags) lack them without being sent. progress is told
// before each file that is read; stop is asked between two files and ends the
// reading there. Answers how many of the paths were dealt with: all of them
// unless stop ended the reading. Throws TagReaderUnavailable when the helper
// cannot be started.
std::size_t ReadMusicTagsApart(const std::string& helper, const std::vector<std::string>& paths, TagEncoding encoding,
                               const TagReadLimits& limits, std::vector<MusicTags>& tags, const Progress& progress = {},
                               const StopRequest& stop = {});

// Where a reader of many files' tags gets them: as ReadMusicTagsApart, the
// tags of the files at paths by position, answering how many of the paths it
// dealt with.
using TagSource =
    std::function<std::size_t(const std::vector<std::string>& paths, TagEncoding encoding, std::vector<MusicTags>& tags,
                              const Progress& progress, const StopRequest& stop)>;
// The tags read by ReadMusicTagsApart through the helper program at helper.
TagSource TagsReadApart(std::string helper, TagReadLimits limits = {});

// The helper's side, between its standard input and output: greets, then
// answers each path it is sent with read(path), in order, until its input
// ends (then 0). A request it cannot take ends it with 1.
int ServeMusicTags(int in, int out, const std::function<MusicTags(const std::string& path)>& read);

// The arguments that ReadMusicTagsApart starts the helper with, and their
// reading on the helper's side; false for arguments that are not such.
std::vector<std::string> TagReaderArguments(TagEncoding encoding, const TagReadLimits& limits);
bool ParseTagReaderArguments(const std::vector<std::string>& arguments, TagEncoding& encoding, TagReadLimits& limits);

}  // namespace quenlo

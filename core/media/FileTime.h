#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/RenameList.h"
#include "core/media/ClockTime.h"

namespace quenlo {

enum class TimeSource {
  TakenElseModified,  // the photo's or video's own time, else the modification time
  Modified,           // the modification time
};

// Where the time of a file came from.
enum class TimeOrigin { Taken, Modified, Unreadable };

struct FileTime {
  TimeOrigin Origin = TimeOrigin::Unreadable;
  ClockTime Time;  // valid unless Unreadable
};

// The time of the file at path, in local time. Photos give the time their
// metadata says they were taken (DateTimeOriginal, else DateTimeDigitized),
// as it is written; videos the creation time of their movie header, which is
// UTC. A photo or video without such a time, any other file, and every file
// with TimeSource::Modified, give their modification time. Unreadable: the
// file is missing, no regular file, may not be read, or is a photo or video
// that its reader cannot make sense of. Nothing is ever written, waited for,
// or (where the system allows it) marked as accessed.
FileTime ReadFileTime(const std::string& path, TimeSource source);
// The modification time of the folder at path, in local time: a folder has no
// time of its own making. Unreadable when no folder is there.
FileTime ReadFolderTime(const std::string& path);

// The kinds of listed files whose taken time this system cannot read, as
// their extensions in capitals in the order first met: the formats of the
// ISO media file family (HEIC, HEIF, AVIF, CR3) when the installed libexiv2
// was built without them. Empty when every listed file can be read.
std::vector<std::string> KindsWithoutReader(const RenameList& list, bool isoMediaReadable);

// Whether the installed libexiv2 reads the ISO media file family.
bool IsoMediaReadable();

}  // namespace quenlo

#pragma once

#include <cstdint>
#include <string>

#include "core/media/ClockTime.h"

namespace quenlo {

enum class TimeSource {
  Taken,     // the photo's or video's own time; without one, as TakenFallback says
  Modified,  // the modification time
};

// What a file without a time taken is named by.
enum class TakenFallback {
  NameThenModified,  // a time its name tells, else its modification time
  Modified,          // its modification time
  Keep,              // nothing: it keeps its name
};

// Where the time of a file came from.
enum class TimeOrigin {
  Taken,       // the photo's or video's metadata
  Name,        // the file's name
  Modified,    // the modification time
  Kept,        // nowhere: without a time taken, the file keeps its name, as chosen
  Unreadable,  // the file could not be read
};

struct FileTime {
  TimeOrigin Origin = TimeOrigin::Unreadable;
  ClockTime Time;  // valid for Taken, Name and Modified
};

// The time of the file at path, in local time. Photos give the time their
// metadata says they were taken (DateTimeOriginal, else DateTimeDigitized),
// as it is written; videos the creation time of their movie header, which is
// UTC. A photo or video without such a time, and any other file, get what
// fallback says; with TimeSource::Modified every file gives its modification
// time. Unreadable: the file is missing, no regular file, may not be read,
// or is a photo or video that its reader cannot make sense of. Nothing is
// ever written, waited for, or (where the system allows it) marked as
// accessed.
FileTime ReadFileTime(const std::string& path, TimeSource source,
                      TakenFallback fallback = TakenFallback::NameThenModified);
// The time of the folder at path: a folder has no time of its own making, so
// it is named as a file without a time taken. Unreadable when no folder is
// there.
FileTime ReadFolderTime(const std::string& path, TimeSource source,
                        TakenFallback fallback = TakenFallback::NameThenModified);

}  // namespace quenlo

#pragma once

#include "core/fs/File.h"
#include "core/fs/FileSystem.h"
#include "core/media/ClockTime.h"

namespace quenlo {

// What a reader of photo or video metadata found in an open file.
struct MediaTime {
  enum { Found, NoTime, Unreadable } Outcome = Unreadable;
  ClockTime Time;  // in local time; valid when Found
};

// The taken time that a photo's metadata states (DateTimeOriginal, else
// DateTimeDigitized), read from the open file.
MediaTime ReadPhotoTime(fs::File& file);

// The creation time in the movie header of a video of the MP4 family, read
// from the open file and turned from UTC into local time. The movie data is
// passed over, not read.
MediaTime ReadVideoTime(fs::File& file);

}  // namespace quenlo

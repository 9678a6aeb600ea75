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

// The taken time that a photo's metadata states, read by libexiv2 from the
// open file (DateTimeOriginal, else DateTimeDigitized).
MediaTime ReadPhotoTime(fs::File& file);

// The creation time in the movie header of a video of the MP4 family, read
// from the open file and turned from UTC into local time. The movie data is
// passed over, not read.
MediaTime ReadVideoTime(fs::File& file);

// Whether libexiv2 reads HEIC, HEIF, AVIF and CR3 (it was built with them);
// asking switches them on.
bool PhotoReaderTakesIsoMedia();

}  // namespace quenlo

#pragma once

// The photo readers that find the Exif of a photo in its file themselves and
// hand libexiv2's Exif decoder only that: the library's own readers of these
// formats would read far more (the XMP packet phones write beside a JPEG's
// Exif), or could be made to read without end by a hostile file.
#include <string>

#include "core/fs/File.h"

namespace quenlo {

// What a search for the Exif of a photo found.
enum class ExifSearch {
  Found,       // tiff holds the Exif: a TIFF header and its directories
  Absent,      // the photo has none where it would be
  Damaged,     // the file does not follow its format's layout
  ReadFailed,  // reading the file failed
};

// A JPEG's Exif segment, among the segments before the picture data.
ExifSearch FindJpegExif(fs::File& file, std::string& tiff);

// The Exif of an ISO media photo: the item of type "Exif" of a HEIF file
// (HEIC, AVIF), or the Exif directory of a Canon CR3.
ExifSearch FindIsoExif(fs::File& file, std::string& tiff);

}  // namespace quenlo

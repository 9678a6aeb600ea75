#pragma once

// The input that libexiv2 reads a photo through. Kept apart from the photo
// reader because it is written against libexiv2's input interface, which
// changes with the library's versions (0.28 renames its pointer types and
// sizes).
#include <exiv2/basicio.hpp>

#include "core/fs/File.h"

namespace quenlo {

// Hands libexiv2 the bytes of the open file, read-only: the library never
// opens a path of its own.
Exiv2::BasicIo::AutoPtr LookingInput(fs::File& file);

}  // namespace quenlo

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quenlo::fs {

// Calls onLine for every line of the regular file at path, in order, as it
// reads. A line ends at a line feed, with or without a carriage return before
// it; the terminator is not part of the line; the last line may lack it. A
// line longer than maxLength is passed over without ever being held whole, and
// so is a line that runs into a hole of a sparse file: the hole, which holds
// nothing but zeros, is not read. A file larger than maxSize is not read:
// kFileTooLarge. Returns 0 or the error of opening or reading (lines before
// the error were delivered).
int ForEachLine(const std::string& path, std::size_t maxLength, long long maxSize,
                const std::function<void(std::string_view line)>& onLine);

// Reads the whole regular file at path (a final link followed) into content.
// Nothing else (a FIFO, a device) is opened. A file larger than maxSize is
// not read: kFileTooLarge.
int ReadWholeFile(const std::string& path, long long maxSize, std::string& content);

}  // namespace quenlo::fs

#pragma once

#include <string>
#include <string_view>

#include "core/fs/File.h"

namespace quenlo::fs {

// A file appended to through a shared memory mapping: what Append copies is in
// the file (the system's page cache) as soon as the copy ends, without a
// system call, so it is on record however the process ends afterwards, a kill
// included. Room is reserved on disk ahead of the appends, a window at a time,
// so a full disk is met when a window is reserved (an error) and never while
// memory is written (a signal that would end the process).
//
// Until Close the file is longer than what was appended: the rest of the
// window holds zero bytes, and its last byte is a line feed, so that what
// another program appends behind the window starts a line of its own. A
// process that ends without Close leaves that tail; the next Open cuts it
// away.
class MappedAppender {
 public:
  MappedAppender() = default;
  MappedAppender(MappedAppender&& other) noexcept;
  MappedAppender& operator=(MappedAppender&& other) noexcept;
  MappedAppender(const MappedAppender&) = delete;
  MappedAppender& operator=(const MappedAppender&) = delete;
  ~MappedAppender();

  // Opens the regular file at path for appending, creating it empty when
  // nothing is there (then Created() tells so). The tail that an appender
  // ended without Close left is cut away first: the zero bytes and the line
  // it was writing, which had not reached its end. When what stays does not
  // end with a line feed, the first Append starts a new line.
  int Open(const std::string& path);
  bool Created() const { return file_.Created(); }
  const std::string& Path() const { return file_.Path(); }
  // The length of the content: what was there at Open and what was appended.
  long long Size() const { return size_; }

  // Appends data, through the fault hook as a write (Write, and ShortWrite,
  // which appends the first half and then fails).
  int Append(std::string_view data);
  // Takes back what was appended after size: the bytes become zeros, which
  // readers pass over, and the content ends at size again. Answers
  // kWrittenByOthers when another program appended to the file meanwhile
  // (behind the window: its bytes are never touched).
  int TakeBack(long long size);
  // Ends the mapping and cuts the file back to Size(), unless another program
  // appended behind the window (whose bytes then stay).
  int Finish();
  int Sync();
  // Finishes and closes the file.
  int Close();

 private:
  // Maps a window of fresh room from Size() on.
  int Reserve();
  void MarkWindowEnd();
  void Unmap();
  int CheckNobodyAppended();

  File file_;
  long long size_ = 0;
  long long windowStart_ = 0;  // the file offset of window_[0]
  long long fileEnd_ = 0;      // the file's length as this appender set it
  char* window_ = nullptr;
  bool needsLineBreak_ = false;
};

}  // namespace quenlo::fs

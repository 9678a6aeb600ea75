#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "core/history/HistoryLock.h"

// Another copy of the program that holds the history of appFolder: a child
// process that takes the history's lock and keeps it until Release() or the
// end of this object, or, given holdForMs, until that time has passed. Between
// fork and its end the child makes only system calls, so forking is safe also
// from a process with threads.
class OtherWindow {
 public:
  explicit OtherWindow(const std::string& appFolder, int holdForMs = -1) {
    const std::string lockPath = quenlo::HistoryLockPath(appFolder);
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
      if (::write(ready[1], &held, 1) != 1) ::_exit(1);
      // Ends when the parent lets go or dies, or when the time has passed.
      pollfd wait{release[0], POLLIN, 0};
      ::_exit(::poll(&wait, 1, holdForMs) < 0 ? 1 : 0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    pollfd wait{ready[0], POLLIN, 0};
    char held = 'n';
    const bool answered = ::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &held, 1) == 1;
    ::close(ready[0]);
    if (!answered || held != 'y') {
      Release();
      throw std::runtime_error("the other window could not take the history");
    }
  }
  ~OtherWindow() { Release(); }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  // Lets go of the history and waits until the child has ended.
  void Release() {
    if (release_ < 0) return;
    ::close(release_);
    release_ = -1;
    ::waitpid(child_, nullptr, 0);
  }

 private:
  pid_t child_ = -1;
  int release_ = -1;
};

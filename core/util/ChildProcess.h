#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quenlo {

// A program of this package run as a process of its own, for work that must
// not be able to take this process down or hold it up. It is started from an
// argument list, never through a shell; its standard input and output are
// one end of a socket pair whose other end is Socket() here, so that writing
// to a child that ended gives an error rather than a signal. A child still
// running when it is stopped or dropped is killed: it holds nothing that
// needs saving.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program at path with arguments (without the program's own
  // name); 0 or the system's error number.
  int Start(const std::string& path, const std::vector<std::string>& arguments);
  bool Running() const { return pid_ > 0; }
  int Socket() const { return socket_; }
  // Kills the child and waits for its end.
  void Stop();

 private:
  pid_t pid_ = -1;
  int socket_ = -1;
};

}  // namespace quenlo

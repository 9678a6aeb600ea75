#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

// Runs body in a child process, which ends with body's answer (an escaping
// exception ends it with 99). For work that must run beside the test at the
// same time, or that could hang for good should the code under test regress.
inline pid_t StartChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  int code = 99;
  try {
    code = body();
  } catch (const std::exception&) {
    code = 99;
  }
  ::_exit(code);
}

// The exit code of the child, or -1 when it ended by a signal or did not end
// within the deadline (it is then killed), so a hang fails instead of hanging.
inline int WaitChild(pid_t child, std::chrono::seconds deadline = std::chrono::seconds(30)) {
  if (child < 0) return -1;
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Runs body(0) to body(count - 1) in child processes that are let go at the
// same moment, so that they really run at once; answers their exit codes as
// WaitChild does.
inline std::vector<int> RunTogether(int count, const std::function<int(int)>& body) {
  int gate[2];
  if (::pipe(gate) != 0) return std::vector<int>(static_cast<std::size_t>(count), -1);
  std::vector<pid_t> children;
  for (int k = 0; k < count; ++k) {
    children.push_back(StartChild([&, k] {
      ::close(gate[1]);
      char byte;
      // The read ends when every copy of the gate's write end is closed.
      if (::read(gate[0], &byte, 1) != 0) return 98;
      return body(k);
    }));
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<int> codes;
  for (const pid_t child : children) codes.push_back(WaitChild(child));
  return codes;
}

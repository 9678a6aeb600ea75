#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <functional>
#include <thread>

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

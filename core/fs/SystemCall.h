#pragma once

// The one way the units of this folder reach the system: through the fault
// hook of FileSystem.h, so a test can make any call fail. Not for use outside
// core/fs/.
#include <cerrno>
#include <string>

#include "core/fs/FileSystem.h"

namespace quenlo::fs {

// What the fault hook answers for the call: 0 lets it through.
int Fault(Call call, const std::string& path);

// Runs a system call that answers -1 on failure, unless the fault hook answers
// for it; returns 0 or the error number.
template <class SysCall>
int Run(Call call, const std::string& path, SysCall&& sysCall) {
  if (const int error = Fault(call, path)) return error;
  return sysCall() == -1 ? errno : 0;
}

}  // namespace quenlo::fs

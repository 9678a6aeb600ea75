#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/fs/FileSystem.h"

// Makes chosen disk calls fail while it lives: every call of that kind whose
// path contains pathPart, from the (skip + 1)-th on, fails with error. Several
// may be active at once; everything else reaches the real file system.
class ScopedFault {
 public:
  ScopedFault(quenlo::fs::Call call, std::string pathPart, int error, int skip = 0)
      : rule_(std::make_shared<Rule>(Rule{call, std::move(pathPart), error, skip})) {
    Rules().push_back(rule_);
    quenlo::fs::SetFaultHook([](quenlo::fs::Call call, const std::string& path) {
      for (const auto& rule : Rules())
        if (const int error = rule->Answer(call, path)) return error;
      return 0;
    });
  }
  ~ScopedFault() {
    auto& rules = Rules();
    rules.erase(std::remove(rules.begin(), rules.end(), rule_), rules.end());
    if (rules.empty()) quenlo::fs::SetFaultHook(nullptr);
  }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  struct Rule {
    quenlo::fs::Call call;
    std::string pathPart;
    int error;
    int skip;
    int Answer(quenlo::fs::Call c, const std::string& path) {
      if (c != call || path.find(pathPart) == std::string::npos) return 0;
      return skip-- > 0 ? 0 : error;
    }
  };
  static std::vector<std::shared_ptr<Rule>>& Rules() {
    static std::vector<std::shared_ptr<Rule>> rules;
    return rules;
  }
  std::shared_ptr<Rule> rule_;
};

// Lets a test watch or act at every disk call while it lives: hook answers
// like the fault hook (0 lets the call through). Not for use together with
// ScopedFault, which owns the same hook.
class ScopedHook {
 public:
  explicit ScopedHook(quenlo::fs::FaultHook hook) { quenlo::fs::SetFaultHook(std::move(hook)); }
  ~ScopedHook() { quenlo::fs::SetFaultHook(nullptr); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;
};

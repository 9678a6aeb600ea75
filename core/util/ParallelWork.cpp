#include "core/util/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quenlo {

namespace {

// Small enough for frequent progress and an even spread, big enough that
// taking a chunk costs nothing next to its work.
constexpr std::size_t kChunk = 256;

}  // namespace

bool ForEachInParallel(std::size_t count, const std::function<void(std::size_t begin, std::size_t end)>& work,
                       const Progress& progress, const StopRequest& stopRequest) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> stop{false};
  std::mutex errorLock;
  std::exception_ptr error;
  bool stopped = false;
  // Only the calling thread tells progress and asks whether to stop.
  const auto takeChunks = [&](bool calling) {
    while (!stop) {
      const std::size_t begin = next.fetch_add(kChunk);
      if (begin >= count) return;
      if (calling && progress) progress(done, count);
      if (calling && stopRequest && stopRequest()) {
        stopped = true;
        stop = true;
        return;
      }
      const std::size_t end = std::min(begin + kChunk, count);
      try {
        work(begin, end);
      } catch (...) {  // handed over to the calling thread, which rethrows it
        const std::lock_guard<std::mutex> lock(errorLock);
        if (!error) error = std::current_exception();
        stop = true;
        return;
      }
      done += end - begin;
    }
  };
  // A request that came before the work began ends it before any of it.
  if (count > 0 && stopRequest && stopRequest()) return false;
  {
    const std::size_t chunks = (count + kChunk - 1) / kChunk;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> helpers;
    for (std::size_t i = 1; i < std::min(cores, chunks); ++i) {
      try {
        helpers.emplace_back(takeChunks, false);
      } catch (const std::system_error&) {
        break;  // the threads there are do the work
      }
    }
    // Should the calling thread fail outside work, the helpers stop after
    // their chunk, before they are waited for.
    struct StopOnExit {
      std::atomic<bool>& stop;
      ~StopOnExit() { stop = true; }
    } stopOnExit{stop};
    takeChunks(true);
  }
  if (error) std::rethrow_exception(error);
  return !stopped;
}

}  // namespace quenlo

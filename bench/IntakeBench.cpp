#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "BenchData.h"
#include "PathIntake.h"
#include "RenameList.h"
#include "TestDir.h"
#include "Text.h"

using namespace quenlo;

namespace {

// A folder of count empty files with mixed ASCII and Chinese names, made once
// per process (and removed at its end), so the runs read a folder the system
// has just seen, as after a file manager showed it.
const std::string& FolderOf(std::size_t count) {
  static std::map<std::size_t, std::pair<std::unique_ptr<TestDir>, std::string>> folders;
  auto& [dir, folder] = folders[count];
  if (dir) return folder;
  dir = std::make_unique<TestDir>();
  folder = dir->MakeFolder("files");
  for (const std::string& path : MixedPaths(count)) {
    const std::string file = folder + std::string(FinalComponent(path));
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::close(fd) != 0) throw std::runtime_error("cannot create " + file);
  }
  return folder;
}

// A folder handed over at start or dropped: its listing, the look at every
// entry, the sort by name and the adding to an empty list.
void BM_AddFolderThroughTheIntake(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::string& folder = FolderOf(count);
  for (auto _ : state) {
    RenameList list;
    const PathIntake intake = TakeInPaths({folder}, "");
    list.AddFiles(intake.Files);
    if (list.Count() != count || !intake.Refused.empty()) state.SkipWithError("not every file was added");
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
  state.counters["files"] = double(count);
}
BENCHMARK(BM_AddFolderThroughTheIntake)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

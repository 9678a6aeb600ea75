#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchData.h"
#include "core/list/PathIntake.h"
#include "core/list/PlanConflicts.h"
#include "core/list/RenameList.h"
#include "core/text/Text.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

// The process's resident memory, "VmRSS" now or "VmHWM" at its highest, in
// bytes.
double ResidentBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) * 1024;
  return 0;
}

// How far the resident memory rose above where it was when this was made:
// the kernel's high-water mark is reset first ("5" to clear_refs).
class PeakMemory {
 public:
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = ResidentBytes("VmRSS");
  }
  double Rise() const { return ResidentBytes("VmHWM") - start_; }

 private:
  double start_ = 0;
};

// Heap bytes in use, large blocks (which malloc maps on their own) included.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd);
}

// User and system time of this process, all its threads, in seconds.
double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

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
    if (!TakeInPaths(list, {folder}, "").empty() || list.Count() != count)
      state.SkipWithError("not every file was added");
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
  state.counters["files"] = double(count);
}
BENCHMARK(BM_AddFolderThroughTheIntake)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A music library of 1,000,000 files in 100,000 album folders under 100
// artist folders (10 files an album), made once per process.
const std::string& LibraryTree() {
  static std::unique_ptr<TestDir> dir;
  static std::string root;
  if (dir) return root;
  dir = std::make_unique<TestDir>();
  root = dir->MakeFolder("library");
  char path[256];
  for (int artist = 0; artist < 100; ++artist) {
    std::snprintf(path, sizeof path, "%s歌手%03d", root.c_str(), artist);
    if (::mkdir(path, 0755) != 0) throw std::runtime_error(std::string("cannot create ") + path);
    for (int album = 0; album < 1000; ++album) {
      std::snprintf(path, sizeof path, "%s歌手%03d/專輯 %04d", root.c_str(), artist, album);
      if (::mkdir(path, 0755) != 0) throw std::runtime_error(std::string("cannot create ") + path);
      for (int track = 0; track < 10; ++track) {
        std::snprintf(path, sizeof path, "%s歌手%03d/專輯 %04d/%02d 曲名 %d.flac", root.c_str(), artist, album,
                      track + 1, artist * 1000 + album);
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::close(fd) != 0) throw std::runtime_error(std::string("cannot create ") + path);
      }
    }
  }
  return root;
}

// The add-folder command on that library, with its subfolders' files
// (Arg 0), and with the folders themselves as entries too (Arg 1): the walk,
// the adding to an empty list and the check of the planned names that the
// window runs when the list changed.
void BM_AddFolderTreeThroughTheIntake(benchmark::State& state) {
  const bool folders = state.range(0) != 0;
  const std::string& root = LibraryTree();
  const std::size_t expected = 1'000'000 + (folders ? 100'100 : 0);
  double peak = 0, listBytes = 0, cpu = 0;
  for (auto _ : state) {
    const PeakMemory memory;
    const double heapBefore = HeapInUse(), cpuBefore = CpuSeconds();
    RenameList list;
    const bool refused = !TakeInPaths(list, {root}, "", {.Subfolders = true, .Folders = folders}).empty();
    PlanConflicts conflicts;
    conflicts.Recheck(list);
    if (list.Count() != expected || refused) state.SkipWithError("not every entry was added");
    state.PauseTiming();
    cpu += CpuSeconds() - cpuBefore;
    peak = std::max(peak, memory.Rise());
    listBytes = HeapInUse() - heapBefore;
    list.Clear();
    state.ResumeTiming();
  }
  state.counters["entries"] = double(expected);
  state.counters["cpu_s"] = cpu / double(state.iterations());
  state.counters["peak_MB"] = peak / 1e6;       // the resident memory's rise while adding
  state.counters["list_MB"] = listBytes / 1e6;  // what the list and its check hold afterwards
}
BENCHMARK(BM_AddFolderTreeThroughTheIntake)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The peer: a parallel walker of the installed fd-find package listing the
// same tree (files and folders, hidden ones too, on one file system) into
// /dev/null, timed and measured like the intake above. GNU time measures its
// memory: a child's own peak is not told apart from this process's once it
// was started from here.
void BM_PeerListsTheSameTree(benchmark::State& state) {
  const std::string& root = LibraryTree();
  const TestDir scratch;
  const std::string report = scratch.Path("time");
  const char* const argv[] = {
      "/usr/bin/time",     "-f", "%M %U %S",   "-o",   report.c_str(), "fdfind", "--unrestricted",
      "--one-file-system", ".",  root.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  double peak = 0, cpu = 0;
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("fdfind or /usr/bin/time is missing or failed (Debian packages fd-find, time)");
      break;
    }
    double maxKiB = 0, user = 0, system = 0;
    std::ifstream(report) >> maxKiB >> user >> system;
    peak = std::max(peak, maxKiB * 1024);
    cpu += user + system;
  }
  posix_spawn_file_actions_destroy(&actions);
  state.counters["cpu_s"] = cpu / double(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["peak_MB"] = peak / 1e6;
}
BENCHMARK(BM_PeerListsTheSameTree)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/history/History.h"
#include "core/run/BatchRename.h"
#include "core/run/Undo.h"
#include "support/TestDir.h"

extern char** environ;

using namespace quenlo;

namespace {

constexpr int kFiles = 100'000;
constexpr int kTopFolders = 10;
constexpr int kSubFolders = 1000;  // in each top folder: 10,010 folders in all
constexpr int kFilesPerFolder = kFiles / (kTopFolders * kSubFolders);

// The processor time (user and system) this process, or the children it
// waited for, has used, in seconds.
double ProcessorSeconds(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Measures the processor time of the work between Start and Stop, and
// reports it per file over all iterations as cpu_ns_per_file: the peers
// below run in other processes, whose time the benchmark's own clock does
// not see, and processor time is what a busy machine disturbs least.
class ProcessorClock {
 public:
  explicit ProcessorClock(int who = RUSAGE_SELF) : who_(who) {}
  void Start() { start_ = ProcessorSeconds(who_); }
  void Stop() { total_ += ProcessorSeconds(who_) - start_; }
  void Report(benchmark::State& state) const {
    state.counters["cpu_ns_per_file"] = total_ * 1e9 / (static_cast<double>(state.iterations()) * kFiles);
  }

 private:
  int who_;
  double start_ = 0;
  double total_ = 0;
};

void Touch(const std::string& path) { ::close(::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644)); }

std::vector<std::string> MakeFiles(const TestDir& dir, const std::string& folder) {
  std::vector<std::string> paths;
  paths.reserve(kFiles);
  dir.MakeFolder(folder);
  for (int i = 0; i < kFiles; ++i) {
    paths.push_back(dir.Path(folder + "/IMG_" + std::to_string(i) + ".jpg"));
    Touch(paths.back());
  }
  return paths;
}

// A tree of 10 folders of 1,000 folders of 10 files each; the paths listed as
// a run takes them: each folder's files, then the folder, then its parent.
std::vector<ListedPath> MakeTree(const TestDir& dir) {
  std::vector<ListedPath> paths;
  paths.reserve(kFiles + kTopFolders * (kSubFolders + 1));
  for (int t = 0; t < kTopFolders; ++t) {
    const std::string top = dir.MakeFolder("tree/T" + std::to_string(t));
    for (int s = 0; s < kSubFolders; ++s) {
      const std::string sub = top + "S" + std::to_string(s);
      ::mkdir(sub.c_str(), 0755);
      for (int f = 0; f < kFilesPerFolder; ++f) {
        paths.push_back({sub + "/IMG_" + std::to_string(f) + ".jpg", false});
        Touch(paths.back().Path);
      }
      paths.push_back({sub, true});
    }
    paths.push_back({top.substr(0, top.size() - 1), true});
  }
  return paths;
}

bool RenameAt2(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// The physical limit: one stat and one no-replace rename per file.
void BM_RawStatAndRename(benchmark::State& state) {
  ProcessorClock cpu;
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<TestDir>();
    const auto paths = MakeFiles(*dir, "files");
    state.ResumeTiming();
    cpu.Start();
    for (const std::string& path : paths) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) state.SkipWithError("stat failed");
      if (!RenameAt2(path, path + ".new")) state.SkipWithError("rename failed");
    }
    cpu.Stop();
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  cpu.Report(state);
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_RawStatAndRename)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The peer: mmv renaming the same files by a pattern, as a program of its own.
void BM_MmvRename(benchmark::State& state) {
  if (::access("/usr/bin/mmv", X_OK) != 0) {
    state.SkipWithError("mmv is not installed (Debian package mmv)");
    return;
  }
  ProcessorClock cpu(RUSAGE_CHILDREN);
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<TestDir>();
    MakeFiles(*dir, "files");
    const std::string from = dir->Path("files/*");
    const char* argv[] = {"mmv", "-r", "-p", "-t", from.c_str(), "#1.new", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    state.ResumeTiming();
    cpu.Start();
    pid_t child = -1;
    int status = 0;
    if (posix_spawn(&child, "/usr/bin/mmv", &actions, nullptr, const_cast<char**>(argv), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      state.SkipWithError("mmv failed");
    cpu.Stop();
    state.PauseTiming();
    posix_spawn_file_actions_destroy(&actions);
    if (::access(dir->Path("files/IMG_0.jpg.new").c_str(), F_OK) != 0) state.SkipWithError("mmv renamed nothing");
    dir.reset();
    state.ResumeTiming();
  }
  cpu.Report(state);
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_MmvRename)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The whole run: the list walk, the rename rule, a log line per file, and the
// registration.
void BM_BatchRun(benchmark::State& state) {
  ProcessorClock cpu;
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<TestDir>();
    const std::string app = dir->MakeFolder("app");
    RenameList list;
    list.AddFiles(MakeFiles(*dir, "files"));
    for (std::size_t i = 0; i < list.Count(); ++i) list.EntryAt(i).NewExt += ".new";
    state.ResumeTiming();
    cpu.Start();
    BatchRenameFiles(list, app, 1273000000);
    cpu.Stop();
    if (list.Count() != 0) state.SkipWithError("entries failed");
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  cpu.Report(state);
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BatchRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A tree's files and folders renamed by a plain walk: each folder's files,
// then the folder, with one stat and one no-replace rename each.
void BM_RawTreeWalkAndRename(benchmark::State& state) {
  ProcessorClock cpu;
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<TestDir>();
    const auto paths = MakeTree(*dir);
    state.ResumeTiming();
    cpu.Start();
    for (const ListedPath& path : paths) {
      struct stat st {};
      if (::lstat(path.Path.c_str(), &st) != 0) state.SkipWithError("stat failed");
      if (!RenameAt2(path.Path, path.Path + "_x")) state.SkipWithError("rename failed");
    }
    cpu.Stop();
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  cpu.Report(state);
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_RawTreeWalkAndRename)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same tree listed as the add-folder command lists it (each folder before
// what it holds) and renamed by the run, which orders it and logs each rename.
void BM_TreeBatchRun(benchmark::State& state) {
  ProcessorClock cpu;
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<TestDir>();
    const std::string app = dir->MakeFolder("app");
    std::vector<ListedPath> paths = MakeTree(*dir);
    std::reverse(paths.begin(), paths.end());
    RenameList list;
    list.AddPaths(paths);
    for (std::size_t i = 0; i < list.Count(); ++i) list.EntryAt(i).NewName += "_x";
    state.ResumeTiming();
    cpu.Start();
    BatchRenameFiles(list, app, 1273000000);
    cpu.Stop();
    if (list.Count() != 0) state.SkipWithError("entries failed");
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  cpu.Report(state);
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_TreeBatchRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The undo of a logged run of kFiles files: reading its log, the walk with a
// look-up and a rename back per file, and the deletion of the log.
void BM_UndoOfLoggedRun(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<TestDir>();
    const std::string app = dir->MakeFolder("app");
    const std::string stamp = HistoryStamp(1273000000);
    std::string log;
    for (const std::string& path : MakeFiles(*dir, "files")) {
      log += FormatHistoryLine({path + ".old", path.substr(path.rfind('/') + 1)});
      log += "\r\n";
    }
    dir->Touch("app/history/" + stamp + ".txt", log);
    state.ResumeTiming();
    UndoLog rows(app, stamp);
    rows.Read();
    rows.Undo();
    if (rows.Count() != 0) state.SkipWithError("rows failed");
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_UndoOfLoggedRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RegisterWithTenThousandIndexLines(benchmark::State& state) {
  TestDir dir;
  const std::string app = dir.MakeFolder("app");
  std::string index;
  for (int i = 0; i < 10'000; ++i) index += dir.Touch("app/history/" + std::to_string(i) + ".txt") + "\r\n";
  dir.Touch("app/his.bin", index);
  const std::string log = dir.Touch("app/history/new.txt");
  for (auto _ : state) {
    state.PauseTiming();
    dir.Touch("app/his.bin", index);
    state.ResumeTiming();
    RegisterHistoryLog(app, log, HistoryLock(app));
  }
}
BENCHMARK(BM_RegisterWithTenThousandIndexLines)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/history/History.h"
#include "core/run/BatchRename.h"
#include "core/run/Undo.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

constexpr int kFiles = 100'000;

std::vector<std::string> MakeFiles(const TestDir& dir, const std::string& folder) {
  std::vector<std::string> paths;
  paths.reserve(kFiles);
  dir.MakeFolder(folder);
  for (int i = 0; i < kFiles; ++i) {
    paths.push_back(dir.Path(folder + "/IMG_" + std::to_string(i) + ".jpg"));
    ::close(::open(paths.back().c_str(), O_CREAT | O_WRONLY, 0644));
  }
  return paths;
}

// The physical limit: one stat and one no-replace rename per file.
void BM_RawStatAndRename(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<TestDir>();
    const auto paths = MakeFiles(*dir, "files");
    state.ResumeTiming();
    for (const std::string& path : paths) {
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) state.SkipWithError("stat failed");
      const std::string target = path + ".new";
      if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        state.SkipWithError("rename failed");
    }
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_RawStatAndRename)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The whole run: the list walk, the rename rule, a log line handed to the
// system per file, and the registration.
void BM_BatchRun(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<TestDir>();
    const std::string app = dir->MakeFolder("app");
    RenameList list;
    list.AddFiles(MakeFiles(*dir, "files"));
    for (std::size_t i = 0; i < list.Count(); ++i) list.EntryAt(i).NewExt += ".new";
    state.ResumeTiming();
    BatchRenameFiles(list, app, 1273000000);
    if (list.Count() != 0) state.SkipWithError("entries failed");
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BatchRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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

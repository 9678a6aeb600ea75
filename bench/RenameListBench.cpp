/*
 * Times adding entries to a RenameList and removing them from it at a million entries, and
 * measures its heap use per entry. Each benchmark builds its paths once, outside the loop.
 * Preparing a list, selecting rows and the closing Clear run with timing paused, so only the
 * operation under test is counted. The memory benchmark reads glibc's mallinfo2 before and after
 * the add and divides the difference by the entry count.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/BenchData.h"
#include "core/list/RenameList.h"

using quenlo::RenameList;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// Bytes in use on the heap, large blocks (which malloc maps on their own) included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  // uordblks counts bytes in ordinary allocated chunks. hblkhd counts bytes in blocks that malloc
  // mapped separately, such as a million-entry array.
  return info.uordblks + info.hblkhd;
}

void BM_AddFilesOntoEmptyList(benchmark::State& state) {
  const auto paths = TypicalPaths(kMillion, 1000);
  for (auto _ : state) {
    // Constructed inside the loop, so every pass adds onto an empty list.
    RenameList list;
    list.AddFiles(paths);
    benchmark::DoNotOptimize(list.Count());
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddFilesOntoEmptyList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddFilesOntoMillionEntries(benchmark::State& state) {
  const auto existing = TypicalPaths(kMillion, 1000);
  const auto added = TypicalPaths(kMillion, 1000, kMillion);
  for (auto _ : state) {
    state.PauseTiming();
    RenameList list;
    // The first million are added with timing paused, so only the second add is measured, together
    // with its duplicate checking against existing entries.
    list.AddFiles(existing);
    state.ResumeTiming();
    list.AddFiles(added);
    benchmark::DoNotOptimize(list.Count());
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddFilesOntoMillionEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RemoveEverySecondOfMillion(benchmark::State& state) {
  const auto paths = TypicalPaths(kMillion, 1000);
  for (auto _ : state) {
    state.PauseTiming();
    RenameList list;
    list.AddFiles(paths);
    // Selects the even rows 0, 2, 4, …, so 500,000 of the million entries are removed in one call.
    for (std::size_t i = 0; i < list.Count(); i += 2) list.SetSelected(i, true);
    state.ResumeTiming();
    list.RemoveSelected();
    benchmark::DoNotOptimize(list.Count());
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveEverySecondOfMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

// Heap bytes held per entry (entries, shared folders and the duplicate index)
// after adding a million typical paths.
void BM_MemoryPerEntry(benchmark::State& state) {
  const auto paths = TypicalPaths(kMillion, 1000);
  double perEntry = 0;
  for (auto _ : state) {
    // Taken before the list exists, so the difference covers the entries, shared folders and index
    // that AddFiles allocates.
    const std::size_t before = HeapInUse();
    RenameList list;
    list.AddFiles(paths);
    // For example, 150,000,000 more bytes in use over 1,000,000 entries gives 150 bytes per entry.
    perEntry = double(HeapInUse() - before) / double(list.Count());
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
  state.counters["bytes_per_entry"] = perEntry;
}
// One pass is enough, since the counter keeps only the last pass's value.
BENCHMARK(BM_MemoryPerEntry)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

/*
 * Benchmarks sorting a million mixed paths by a column, collecting their distinct extensions and
 * keeping only one extension. Runs that change the list rebuild it from the same paths with timing
 * paused, so each timed run starts from the unsorted, unfiltered list; clearing it afterwards is
 * paused too.
 */
#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "core/list/ExtensionFilter.h"
#include "core/list/RenameList.h"
#include "core/list/SortList.h"

using namespace quenlo;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// Sorting a scrambled million entries by a column: 0 the names, 5 the folders
// (long texts with long common beginnings).
void BM_SortListMillionMixed(benchmark::State& state) {
  const auto paths = MixedPaths(kMillion);
  const auto column = static_cast<Column>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    RenameList list;
    list.AddFiles(paths);
    state.ResumeTiming();
    SortList(list, column, true);
    benchmark::DoNotOptimize(list.EntryAt(0));
    state.PauseTiming();
    // Freeing a million entries is kept out of the measured time.
    list.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortListMillionMixed)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DistinctExtensionsMillion(benchmark::State& state) {
  RenameList list;
  list.AddFiles(MixedPaths(kMillion));
  // The list is built once, outside the timed loop; DoNotOptimize keeps the result from being
  // discarded.
  for (auto _ : state) benchmark::DoNotOptimize(DistinctExtensions(list));
}
BENCHMARK(BM_DistinctExtensionsMillion)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps one extension in eight.
void BM_KeepOnlyExtensionMillion(benchmark::State& state) {
  const auto paths = MixedPaths(kMillion);
  for (auto _ : state) {
    state.PauseTiming();
    RenameList list;
    list.AddFiles(paths);
    state.ResumeTiming();
    // This shrinks the list, which is why each run rebuilds it first.
    KeepOnlyExtension(list, ".jpg");
    benchmark::DoNotOptimize(list.Count());
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeepOnlyExtensionMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

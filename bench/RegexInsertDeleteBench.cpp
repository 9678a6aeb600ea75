#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "core/list/RenameList.h"
#include "core/rules/InsertDelete.h"
#include "core/rules/ManualName.h"
#include "core/rules/RegexReplace.h"

using namespace quenlo;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// The camera number of a million names becomes part of a Chinese name; every
// name holds one match.
void BM_RegexReplaceInMillionNames(benchmark::State& state) {
  RenameList list;
  list.AddFiles(TypicalPaths(kMillion, 1000));
  for (auto _ : state) {
    state.PauseTiming();
    ResetNewNames(list);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ApplyReplace(list, {"IMG_(\\d+)", "照片$1", false, true}));
  }
}
BENCHMARK(BM_RegexReplaceInMillionNames)->Unit(benchmark::kMillisecond)->Iterations(5);

// Inserts three characters before the last two, or deletes the two after the
// fourth, in a million camera names (ASCII) or mixed Chinese and ASCII names.
void BM_InsertDeleteInMillionNames(benchmark::State& state) {
  const bool deleting = state.range(0) != 0;
  const bool mixed = state.range(1) != 0;
  RenameList list;
  list.AddFiles(mixed ? MixedPaths(kMillion) : TypicalPaths(kMillion, 1000));
  const InsertDeleteOptions edit =
      deleting ? InsertDeleteOptions{true, "", 2, 4, false} : InsertDeleteOptions{false, "_旅行", 1, 2, true};
  for (auto _ : state) {
    state.PauseTiming();
    ResetNewNames(list);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ApplyInsertDelete(list, edit));
  }
}
BENCHMARK(BM_InsertDeleteInMillionNames)
    ->ArgNames({"delete", "mixed"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

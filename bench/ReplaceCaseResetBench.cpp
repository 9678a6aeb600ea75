/*
 * Benchmarks plain replacement, letter case and the reset of planned names on a million typical
 * entries. The replace benchmark restores the names with timing paused, so every pass finds
 * exactly one match per name. The reset benchmark does the reverse: it applies a replacement with
 * timing paused, so each timed reset has changed names to undo.
 */
#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "core/list/RenameList.h"
#include "core/rules/LetterCase.h"
#include "core/rules/ManualName.h"
#include "core/rules/Replacement.h"

using namespace quenlo;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// Replaces the camera prefix of a million names; every name holds one match.
void BM_ReplaceInMillionNames(benchmark::State& state) {
  const bool ignoreCase = state.range(0) != 0;
  RenameList list;
  list.AddFiles(TypicalPaths(kMillion, 1000));
  for (auto _ : state) {
    state.PauseTiming();
    ResetNewNames(list);
    state.ResumeTiming();
    // With ignoreCase, the lower-case "img_" must match "IMG_" through case folding, so both
    // arguments make the same single replacement per name and differ only in matching cost.
    ApplyReplace(list, {ignoreCase ? "img_" : "IMG_", "photo-", ignoreCase});
    benchmark::DoNotOptimize(list.EntryAt(0).NewName.data());
  }
}
BENCHMARK(BM_ReplaceInMillionNames)
    ->ArgName("ignoreCase")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_LetterCaseOfMillionNames(benchmark::State& state) {
  RenameList list;
  list.AddFiles(TypicalPaths(kMillion, 1000));
  // Flipped after every pass, so passes alternate between lower case and upper case.
  bool toUpper = false;
  for (auto _ : state) {
    ApplyLetterCase(list, {toUpper});
    toUpper = !toUpper;
    benchmark::DoNotOptimize(list.EntryAt(0).NewName.data());
  }
}
BENCHMARK(BM_LetterCaseOfMillionNames)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ResetMillionNames(benchmark::State& state) {
  RenameList list;
  list.AddFiles(TypicalPaths(kMillion, 1000));
  for (auto _ : state) {
    state.PauseTiming();
    // Runs untimed; it gives every name a change for the timed ResetNewNames to undo.
    ApplyReplace(list, {"IMG", "picture", false});
    state.ResumeTiming();
    ResetNewNames(list);
    benchmark::DoNotOptimize(list.EntryAt(0).NewName.data());
  }
}
BENCHMARK(BM_ResetMillionNames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

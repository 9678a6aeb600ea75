/*
 * Benchmarks the numbering, prefix and suffix, and new-extension rules on a list of a million
 * entries from TypicalPaths. The fixture fills the list in SetUp and clears it in TearDown. Each
 * measured pass of a rule that builds on the planned name first calls ResetNames, which copies the
 * old names back with timing paused. DoNotOptimize on the first entry's result keeps the rule's
 * work from being dropped.
 */
#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "core/list/RenameList.h"
#include "core/rules/AffixRules.h"
#include "core/rules/Numbering.h"

using quenlo::RenameList;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// A million typical entries, their planned names set back to the old ones
// before each measured pass, so that repeated rules do not accumulate.
class MillionEntries : public benchmark::Fixture {
 public:
  // TypicalPaths(kMillion, 1000) spreads the million paths over 1000 folders.
  void SetUp(const benchmark::State&) override { list.AddFiles(TypicalPaths(kMillion, 1000)); }
  void TearDown(const benchmark::State&) override { list.Clear(); }
  void ResetNames(benchmark::State& state) {
    state.PauseTiming();
    // Only NewName is restored. NewExt keeps whatever the NewExt benchmark left in it.
    for (std::size_t i = 0; i < list.Count(); ++i) list.EntryAt(i).NewName = list.EntryAt(i).OldName;
    state.ResumeTiming();
  }
  RenameList list;
};

BENCHMARK_DEFINE_F(MillionEntries, NumberingPadded)(benchmark::State& state) {
  for (auto _ : state) {
    ResetNames(state);
    quenlo::ApplyNumbering(list, {1, 1, 7, 1, "trip_", ""});
    benchmark::DoNotOptimize(list.EntryAt(0).NewName.data());
  }
}
BENCHMARK_REGISTER_F(MillionEntries, NumberingPadded)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_DEFINE_F(MillionEntries, NumberingBeforeName)(benchmark::State& state) {
  for (auto _ : state) {
    ResetNames(state);
    quenlo::ApplyNumbering(list, {4, -500000, 1, 1, "", ""});
    benchmark::DoNotOptimize(list.EntryAt(0).NewName.data());
  }
}
BENCHMARK_REGISTER_F(MillionEntries, NumberingBeforeName)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_DEFINE_F(MillionEntries, PrefixSuffix)(benchmark::State& state) {
  for (auto _ : state) {
    ResetNames(state);
    // Without the reset, five passes would give names like
    // "new_new_new_new_new_IMG…_v2_v2_v2_v2_v2".
    quenlo::ApplyPrefixSuffix(list, {"new_", "_v2"});
    benchmark::DoNotOptimize(list.EntryAt(0).NewName.data());
  }
}
BENCHMARK_REGISTER_F(MillionEntries, PrefixSuffix)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_DEFINE_F(MillionEntries, NewExt)(benchmark::State& state) {
  for (auto _ : state) {
    // ResetNames is not needed here, because ApplyNewExt assigns the extension rather than adding
    // to it, so every pass writes the same value.
    quenlo::ApplyNewExt(list, {".jpeg"});
    benchmark::DoNotOptimize(list.EntryAt(0).NewExt.data());
  }
}
BENCHMARK_REGISTER_F(MillionEntries, NewExt)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

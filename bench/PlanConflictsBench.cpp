#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/BenchData.h"
#include "core/list/PlanConflicts.h"

using namespace quenlo;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// A million typical entries over 1000 folders, each planned by plan(entry, i).
template <class Plan>
void CheckMillion(benchmark::State& state, Plan plan) {
  RenameList list;
  list.AddFiles(TypicalPaths(kMillion, 1000));
  for (std::size_t i = 0; i < list.Count(); ++i) plan(list.EntryAt(i), i);
  PlanConflicts conflicts;
  for (auto _ : state) conflicts.Recheck(list);
  std::size_t marked = 0;
  for (std::size_t i = 0; i < list.Count(); i += 1000) marked += conflicts.At(list, i).kind != ConflictKind::None;
  state.counters["marked_per_1000"] = double(marked);
}

// No rule applied yet: every planned path is the old one.
void BM_ConflictsOfUnchangedNames(benchmark::State& state) {
  CheckMillion(state, [](RenameEntry&, std::size_t) {});
}
BENCHMARK(BM_ConflictsOfUnchangedNames)->Unit(benchmark::kMillisecond);

// A numbering into fresh names: every planned path is new to the list.
void BM_ConflictsAfterNumbering(benchmark::State& state) {
  CheckMillion(state, [](RenameEntry& e, std::size_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "trip_%07zu", i);
    e.NewName = name;
  });
}
BENCHMARK(BM_ConflictsAfterNumbering)->Unit(benchmark::kMillisecond);

// A renumbering by one within each folder: every planned path but the last of
// a folder is another entry's old path, so the play of the run meets every one.
void BM_ConflictsOfShiftedNumbers(benchmark::State& state) {
  CheckMillion(state, [](RenameEntry& e, std::size_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%05zu", i / 1000 + 1);
    e.NewName = name;
  });
}
BENCHMARK(BM_ConflictsOfShiftedNumbers)->Unit(benchmark::kMillisecond);

// Every entry planned to one name: a conflict on every row but the last.
void BM_ConflictsOfOneTarget(benchmark::State& state) {
  CheckMillion(state, [](RenameEntry& e, std::size_t) { e.NewName = "same"; });
}
BENCHMARK(BM_ConflictsOfOneTarget)->Unit(benchmark::kMillisecond);

}  // namespace

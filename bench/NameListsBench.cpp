// The list rules over a million entries: names imported from a list, padded
// numbers and resolved clashes; and the natural order beside the plain one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/BenchData.h"
#include "core/list/SortList.h"
#include "core/rules/ClashResolution.h"
#include "core/rules/ManualName.h"
#include "core/rules/NameListImport.h"
#include "core/rules/NumberPadding.h"

using namespace quenlo;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// A million lines of two columns, each a listed file's full path and a new
// name, as a spreadsheet pastes them.
void BM_ImportByOldNameMillion(benchmark::State& state) {
  const auto paths = TypicalPaths(kMillion, 1000);
  std::string text;
  char name[32];
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::snprintf(name, sizeof name, "trip_%07zu.JPG", i);
    ((text += paths[i]) += '\t') += name;
    text += "\r\n";
  }
  RenameList list;
  list.AddFiles(paths);
  for (auto _ : state) {
    const NameListReading reading = ReadNameList(list, text, {.order = NameListOrder::ByOldName});
    ApplyNameList(list, reading);
    state.PauseTiming();
    if (!reading.Accepted()) state.SkipWithError("refused");
    ResetNewNames(list);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportByOldNameMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

// The number i in Chinese numerals, as episodes are counted (i below 10000).
std::string ChineseNumber(std::size_t i) {
  static const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const char* const kUnits[] = {"千", "百", "十", ""};
  std::string text;
  bool zero = false;
  for (std::size_t unit = 0, scale = 1000; unit < 4; ++unit, scale /= 10) {
    const std::size_t digit = i / scale % 10;
    if (digit == 0) {
      zero = !text.empty();
      continue;
    }
    if (zero) text += kDigits[0];
    zero = false;
    if (!(digit == 1 && unit == 2 && text.empty())) text += kDigits[digit];
    text += kUnits[unit];
  }
  return text.empty() ? kDigits[0] : text;
}

// A scrambled million names, half of them camera-style and mixed names, half
// episodes counted in Chinese numerals; sorted plainly (0) and naturally (1).
void BM_SortNamesMillion(benchmark::State& state) {
  auto paths = MixedPaths(kMillion);
  for (std::size_t i = 0; i < paths.size(); i += 2) {
    const std::size_t r = (i * 2654435761u) % 1000003;
    paths[i] = "/home/user/剧集/album-" + std::to_string(r % 1000) + "/剧名" + std::to_string(r % 97) + " 第" +
               ChineseNumber(r % 3000) + "集.mp4";
  }
  const bool natural = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    RenameList list;
    list.AddFiles(paths);
    state.ResumeTiming();
    SortList(list, Column::OldName, true, natural);
    benchmark::DoNotOptimize(list.EntryAt(0));
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortNamesMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NumberPaddingMillion(benchmark::State& state) {
  RenameList list;
  list.AddFiles(MixedPaths(kMillion));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ApplyNumberPadding(list, 9, PaddedNumbers::All));
    state.PauseTiming();
    ResetNewNames(list);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NumberPaddingMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

// A million entries planned to fresh names, one in ten to the planned name of
// another entry of its folder.
void BM_ResolveClashesMillion(benchmark::State& state) {
  RenameList list;
  list.AddFiles(TypicalPaths(kMillion, 1000));
  const auto plan = [&] {
    char name[32];
    for (std::size_t i = 0; i < list.Count(); ++i) {
      const std::size_t inFolder = i / 1000;  // TypicalPaths deals the paths round a thousand folders
      std::snprintf(name, sizeof name, "trip_%07zu", inFolder % 10 == 9 ? inFolder - 1 : inFolder);
      list.EntryAt(i).NewName = name;
    }
  };
  plan();
  for (auto _ : state) {
    const ClashResolution outcome = ResolveClashes(list, ClashSuffix::Underscore);
    state.PauseTiming();
    if (outcome.numbered != kMillion / 10) state.SkipWithError("not every clash numbered");
    plan();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ResolveClashesMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

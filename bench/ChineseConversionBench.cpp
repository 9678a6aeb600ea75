#include <benchmark/benchmark.h>
#include <malloc.h>

#include <SimpleConverter.hpp>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "core/chinese/HalfWidth.h"
#include "core/list/RenameList.h"
#include "core/rules/ChineseConversion.h"
#include "core/rules/ManualName.h"

using namespace quenlo;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// Words of file names, in Traditional and in Simplified characters.
const char* const kTraditional[] = {"頭髮", "護理", "軟體", "發展", "銀行", "行長", "資料夾", "電影",   "音樂", "臺灣",
                                    "學習", "檔案", "照片", "會議", "紀要", "旅行", "風景",   "圖書館", "報告", "終版"};
const char* const kSimplified[] = {"头发", "护理", "软件", "发展", "银行", "行长", "文件夹", "电影",   "音乐", "台湾",
                                   "学习", "档案", "照片", "会议", "纪要", "旅行", "风景",   "图书馆", "报告", "终版"};
const char* const kAscii[] = {"IMG_", "_2023", " (2)", "-v3", "_final", "DSC0", " HD", "_01"};

// count names of 10 to 20 Chinese characters mixed with ASCII, from words.
std::vector<std::string> Names(std::size_t count, const char* const (&words)[20]) {
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t r = (i * 2654435761u) % 1000003;  // scrambles the mix
    std::string name = kAscii[r % 8];
    std::size_t chars = 0;
    const std::size_t want = 10 + r % 11;
    while (chars < want) {
      const std::string_view word = words[r % 20];
      name += word;
      chars += word.size() / 3;
      if (r % 3 == 0) name += kAscii[(r / 3) % 8];
      r = r / 7 + 12345 * (chars + 1);
    }
    names.push_back(std::move(name));
  }
  return names;
}

void Fill(RenameList& list, const std::vector<std::string>& names) {
  const SharedText folder("/home/user/下载/");
  for (const std::string& name : names) list.Append({name, ".mp4", name, ".mp4", {}, folder});
}

// Applies a conversion to the list, again and again from its old names.
void RunConversion(benchmark::State& state, const std::vector<std::string>& names,
                   const ChineseConversionOptions& choice, bool withProgress = false) {
  ChineseData data;
  RenameList list;
  Fill(list, names);
  ApplyChineseConversion(list, choice, data);  // loads the data
  std::size_t steps = 0;
  const Progress progress = [&](std::size_t, std::size_t) { ++steps; };
  for (auto _ : state) {
    state.PauseTiming();
    ResetNewNames(list);
    state.ResumeTiming();
    ApplyChineseConversion(list, choice, data, withProgress ? progress : Progress());
    benchmark::DoNotOptimize(list.EntryAt(0).NewName.data());
  }
  std::size_t changed = 0;
  for (std::size_t i = 0; i < list.Count(); ++i) changed += list.EntryAt(i).NewName != list.EntryAt(i).OldName;
  state.counters["changed"] = static_cast<double>(changed);
  if (withProgress) state.counters["progressSteps"] = static_cast<double>(steps);
  std::printf("  %s -> %s\n", list.EntryAt(1).OldName.c_str(), list.EntryAt(1).NewName.c_str());
}

ChineseConversionOptions Choice(ChineseConversion conversion) {
  ChineseConversionOptions choice;
  choice.conversion = conversion;
  return choice;
}

void BM_PinyinMillionNames(benchmark::State& state) {
  ChineseConversionOptions choice = Choice(ChineseConversion::ToPinyin);
  choice.pinyin.tone = PinyinTone::Mark;
  choice.pinyin.separator = " ";
  choice.pinyin.asciiOnly = false;  // tone marks are no ASCII: the dialog offers no ASCII-only result with them
  RunConversion(state, Names(kMillion, kSimplified), choice);
}
BENCHMARK(BM_PinyinMillionNames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

void BM_HalfWidthMillionNames(benchmark::State& state) {
  std::vector<std::string> names = Names(kMillion, kSimplified);
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = "ＩＭＧ＿" + std::to_string(i) + "（" + names[i] + "）";
  ChineseConversionOptions choice = Choice(ChineseConversion::ToHalfWidth);
  choice.halfWidthPunctuation = true;
  RunConversion(state, names, choice);
}
BENCHMARK(BM_HalfWidthMillionNames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Traditional to Simplified: state.range(0) names, all of them Traditional;
// the Taiwan variant with its words when state.range(1) is 1.
void BM_ToSimplified(benchmark::State& state) {
  ChineseConversionOptions choice = Choice(ChineseConversion::ToSimplified);
  if (state.range(1) == 1) choice.simplifiedFrom = ChineseVariant::Taiwan;
  RunConversion(state, Names(static_cast<std::size_t>(state.range(0)), kTraditional), choice, true);
}
BENCHMARK(BM_ToSimplified)
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Args({kMillion, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same 100,000 names of the same benchmark through the library's own
// converter, one name per call on one thread, for comparison.
void BM_LibraryOwnConverter(benchmark::State& state) {
  const opencc::SimpleConverter converter(state.range(1) == 1 ? "/usr/share/opencc/tw2sp.json"
                                                              : "/usr/share/opencc/t2s.json");
  const std::vector<std::string> names = Names(static_cast<std::size_t>(state.range(0)), kTraditional);
  for (auto _ : state)
    for (const std::string& name : names) benchmark::DoNotOptimize(converter.Convert(name));
  state.counters["perName_us"] = benchmark::Counter(
      static_cast<double>(names.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LibraryOwnConverter)->Args({100'000, 0})->Args({100'000, 1})->Unit(benchmark::kMillisecond)->Iterations(2);

// Names already Simplified under Traditional to Simplified: nothing can
// change, and the library is never called.
void BM_ToSimplifiedOfSimplifiedMillion(benchmark::State& state) {
  RunConversion(state, Names(kMillion, kSimplified), Choice(ChineseConversion::ToSimplified));
}
BENCHMARK(BM_ToSimplifiedOfSimplifiedMillion)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The resident memory of the process, in bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096;
}

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double CpuSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

// The first load of each conversion's data, and the resident memory that
// all of them add together.
void BM_FirstLoads(benchmark::State& state) {
  for (auto _ : state) {
    ChineseData data;
    malloc_trim(0);
    const double before = ResidentBytes();
    // The pinyin tables are read on two threads: the CPU time of both, that
    // of the calling thread, which waits for the other one (the load's time on
    // two idle cores), and the time that passed.
    double cpu = CpuSeconds();
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID), wall = Seconds(CLOCK_MONOTONIC);
    data.Pinyin();
    state.counters["pinyin_cpu_s"] = CpuSeconds() - cpu;
    state.counters["pinyin_caller_cpu_s"] = Seconds(CLOCK_THREAD_CPUTIME_ID) - thread;
    state.counters["pinyin_wall_s"] = Seconds(CLOCK_MONOTONIC) - wall;
    const char* const names[] = {"t2s", "s2t", "tw2sp", "s2twp", "hk2s", "s2hk"};
    for (int variant = 0; variant < 3; ++variant) {
      for (const ChineseConversion direction : {ChineseConversion::ToSimplified, ChineseConversion::ToTraditional}) {
        cpu = CpuSeconds();
        data.Script(direction, static_cast<ChineseVariant>(variant));
        state.counters[std::string(names[variant * 2 + (direction == ChineseConversion::ToTraditional)]) + "_cpu_s"] =
            CpuSeconds() - cpu;
      }
    }
    state.counters["resident_MB"] = (ResidentBytes() - before) / 1e6;
    malloc_trim(0);  // what loading used and dropped goes back to the system
    state.counters["resident_kept_MB"] = (ResidentBytes() - before) / 1e6;
  }
}
BENCHMARK(BM_FirstLoads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

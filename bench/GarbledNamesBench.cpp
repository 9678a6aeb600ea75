#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/list/RenameList.h"
#include "core/rules/GarbledNames.h"
#include "core/rules/ManualName.h"

using namespace quenlo;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// Chinese words as GBK bytes, as a tool that decoded those bytes as
// Windows-1252 shows them, and as CP437 shows them.
const char* const kGbkWords[] = {"\xCE\xC4\xBC\xFE",
                                 "\xD5\xD5\xC6\xAC",
                                 "\xD0\xC2\xBD\xA8\xCE\xC4\xBC\xFE\xBC\xD0",
                                 "\xB1\xA8\xB8\xE6",
                                 "\xBB\xE1\xD2\xE9\xBC\xCD\xD2\xAA",
                                 "\xC2\xC3\xD0\xD0\xC8\xD5\xBC\xC7"};
const char* const kWindows1252Words[] = {"ÎÄ¼þ", "ÕÕÆ¬", "ÐÂ½¨ÎÄ¼þ¼Ð", "±¨¸æ", "»áÒé¼ÍÒª", "ÂÃÐÐÈÕ¼Ç"};
const char* const kCp437Words[] = {"╬─╝■", "╒╒╞¼", "╨┬╜¿╬─╝■╝╨", "▒¿╕µ", "╗ß╥Θ╝═╥¬", "┬├╨╨╚╒╝╟"};
// Names that need no repair: camera names, Chinese in UTF-8, Western accents.
const char* const kCleanPatterns[] = {"IMG_%07zu", "照片_%zu", "Café Müller %zu", "DSC%05zu"};
const char* const kExts[] = {".jpg", ".txt", ".docx", ""};

// A million entries, every second one garbled: a third of those as GBK
// bytes, a third as the Windows-1252 form, a third as the CP437 form.
void FillList(RenameList& list) {
  const SharedText folder("/home/user/下载/archive/");
  char name[96];
  for (std::size_t i = 0; i < kMillion; ++i) {
    const std::size_t r = (i * 2654435761u) % 1000003;  // scrambles the mix
    if (i % 2 == 0) {
      std::snprintf(name, sizeof name, kCleanPatterns[r % 4], r);
    } else {
      const char* const* words = r % 3 == 0 ? kGbkWords : r % 3 == 1 ? kWindows1252Words : kCp437Words;
      std::snprintf(name, sizeof name, "%s%zu", words[(r / 3) % 6], r % 1000);
    }
    // The extension is garbled with the name when the word is GBK bytes.
    const std::string ext =
        i % 2 == 1 && r % 3 == 0 && r % 7 == 0 ? std::string(".") + kGbkWords[r % 6] : std::string(kExts[(r / 4) % 4]);
    list.Append({name, ext, name, ext, {}, folder});
  }
}

void BM_RepairGarbledMillionNames(benchmark::State& state) {
  RenameList list;
  FillList(list);
  for (auto _ : state) {
    state.PauseTiming();
    ResetNewNames(list);
    state.ResumeTiming();
    ApplyGarbledRepair(list, {SourceEncoding::Gbk, true, true});
    benchmark::DoNotOptimize(list.EntryAt(1).NewName.data());
  }
  std::size_t repaired = 0;
  for (std::size_t i = 0; i < list.Count(); ++i) repaired += list.EntryAt(i).NewName != list.EntryAt(i).OldName;
  state.counters["repaired"] = static_cast<double>(repaired);
}
BENCHMARK(BM_RepairGarbledMillionNames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

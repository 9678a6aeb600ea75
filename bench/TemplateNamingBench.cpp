// The template rule over a million entries once their fields are read: the
// tags come from memory here, so that only the naming is measured.
#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "core/rules/TemplateNaming.h"

using namespace quenlo;

namespace {

constexpr std::size_t kMillion = 1'000'000;

// Tags as a music library holds them, different for every file.
std::size_t MadeUpTags(const std::vector<std::string>& paths, TagEncoding, std::vector<MusicTags>& tags,
                       const Progress&, const StopRequest&) {
  tags.resize(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i)
    tags[i] = MusicTags({"歌手" + std::to_string(i % 5000), "第" + std::to_string(i) + "首歌",
                         "专辑" + std::to_string(i % 800), "", std::to_string(i % 12 + 1), "1", "2019", "流行"});
  return paths.size();
}

// A million songs in a thousand folders, their tags read once.
class MillionSongs : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    std::vector<std::string> paths = TypicalPaths(kMillion, 1000);
    for (std::string& path : paths) path.replace(path.size() - 4, 4, ".mp3");
    list.AddFiles(paths);
    if (!facts.Read(list, tmpl, TagEncoding::Auto)) throw std::logic_error("the tags were not read");
  }
  void TearDown(const benchmark::State&) override { list.Clear(); }

  RenameList list;
  const NameTemplate tmpl{"[音轨:2]. [歌手] - [标题] ([专辑]) [序号:1,1,4]"};
  TemplateFacts facts{MadeUpTags};
};

BENCHMARK_DEFINE_F(MillionSongs, TagsAndNumbersPerFolder)(benchmark::State& state) {
  TemplateOptions options;
  options.RenumberPerFolder = true;
  for (auto _ : state) {
    const TemplateOutcome outcome = ApplyNameTemplate(list, tmpl, options, facts);
    if (outcome.Missing + outcome.Unsound != 0) state.SkipWithError("an entry kept its name");
    benchmark::DoNotOptimize(list.EntryAt(0).NewName.data());
  }
}
BENCHMARK_REGISTER_F(MillionSongs, TagsAndNumbersPerFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

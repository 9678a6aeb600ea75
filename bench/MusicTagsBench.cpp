// Reading the tags of many music files whose files the system has just seen
// (a warm cache): through the helper process, as the rule reads them; in this
// process by the same reader; and by TagLib's own loop over the same files.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include "core/media/TagReading.h"
#include "support/MediaFiles.h"
#include "support/MusicFiles.h"

using namespace quenlo;

namespace {

constexpr std::size_t kFiles = 10'000;

// Half MP3 with an ID3v2.3 tag as taggers write it and an ID3v1 tag behind
// the audio, half FLAC with a Vorbis comment; made once per process.
const std::vector<std::string>& MusicPaths() {
  static const TestDir dir;
  static const std::vector<std::string> paths = [] {
    const std::string mp3 = media_files::ReadAll(MakeId3v2Mp3(dir, ".song.mp3", 3, TagLib::String::UTF16,
                                                              {{"TPE1", "周杰伦"},
                                                               {"TIT2", "晴天"},
                                                               {"TALB", "叶惠美"},
                                                               {"TPE2", "周杰伦"},
                                                               {"TRCK", "3/11"},
                                                               {"TPOS", "1/1"},
                                                               {"TYER", "2003"},
                                                               {"TCON", "Pop"},
                                                               {"TENC", "LAME 3.100"}}));
    const std::string id3v1 =
        media_files::ReadAll(MakeId3v1Mp3(dir, ".v1.mp3", "Qing Tian", "Jay Chou", "Ye Hui Mei", "2003", 3));
    const std::string flac = media_files::ReadAll(MakeFlac(dir, ".song.flac",
                                                           {{"ARTIST", "周杰伦"},
                                                            {"TITLE", "晴天"},
                                                            {"ALBUM", "叶惠美"},
                                                            {"ALBUMARTIST", "周杰伦"},
                                                            {"TRACKNUMBER", "3"},
                                                            {"TRACKTOTAL", "11"},
                                                            {"DISCNUMBER", "1"},
                                                            {"DATE", "2003"},
                                                            {"GENRE", "Pop"},
                                                            {"ENCODER", "reference libFLAC 1.4.2"}}));
    std::vector<std::string> made;
    for (std::size_t i = 0; i < kFiles; ++i) {
      const bool isMp3 = i % 2 == 0;
      made.push_back(dir.Path("song_" + std::to_string(i) + (isMp3 ? ".mp3" : ".flac")));
      media_files::WriteAll(made.back(), isMp3 ? mp3 + id3v1.substr(id3v1.size() - 128) : flac);
    }
    return made;
  }();
  return paths;
}

void Check(benchmark::State& state, std::size_t withTitle) {
  if (withTitle != kFiles) state.SkipWithError("a file gave no title");
  state.counters["files"] = double(kFiles);
}

// The processor time of the helpers that ended and were waited for, in
// milliseconds: on a busy machine the wall-clock time says little.
double HelperCpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_ReadTagsInHelper(benchmark::State& state) {
  const std::vector<std::string>& paths = MusicPaths();
  std::vector<MusicTags> tags;
  const double helperCpuBefore = HelperCpuMs();
  for (auto _ : state) {
    ReadMusicTagsApart(QUENLO_TAG_READER, paths, TagEncoding::Auto, {}, tags);
    std::size_t withTitle = 0;
    for (const MusicTags& t : tags) withTitle += !t.Field(TagField::Title).empty();
    Check(state, withTitle);
  }
  state.counters["helper_cpu_ms"] =
      benchmark::Counter(HelperCpuMs() - helperCpuBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadTagsInHelper)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ReadTagsInThisProcess(benchmark::State& state) {
  const std::vector<std::string>& paths = MusicPaths();
  for (auto _ : state) {
    std::size_t withTitle = 0;
    for (const std::string& path : paths)
      withTitle += !ReadMusicTags(path, TagEncoding::Auto, 64u << 20).Field(TagField::Title).empty();
    Check(state, withTitle);
  }
}
BENCHMARK(BM_ReadTagsInThisProcess)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// TagLib's own way: a FileRef by path, its property map and its tag.
void BM_TagLibOwnLoop(benchmark::State& state) {
  const std::vector<std::string>& paths = MusicPaths();
  for (auto _ : state) {
    std::size_t withTitle = 0;
    for (const std::string& path : paths) {
      const TagLib::FileRef ref(path.c_str(), false);
      const TagLib::PropertyMap properties = ref.file()->properties();
      benchmark::DoNotOptimize(properties.size());
      withTitle += !ref.tag()->title().isEmpty();
    }
    Check(state, withTitle);
  }
}
BENCHMARK(BM_TagLibOwnLoop)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

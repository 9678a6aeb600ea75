#include <gtest/gtest.h>

#include <chrono>

#include "core/media/TagReading.h"
#include "support/MusicFiles.h"
#include "support/TestDir.h"

using namespace quenlo;
using namespace std::chrono_literals;

namespace {

// Generous: the machine that runs the tests may be slow and busy.
constexpr TagReadLimits kPatient{20s};

std::vector<std::string> Titles(const std::vector<MusicTags>& tags) {
  std::vector<std::string> titles;
  for (const MusicTags& t : tags) titles.emplace_back(t.Field(TagField::Title));
  return titles;
}

class TagReadingTest : public ::testing::Test {
 protected:
  std::string Song(const std::string& name) { return MakeFlac(dir_, name, {{"TITLE", name}}); }

  TestDir dir_;
};

// The helper reads every music file in order; other files are not sent.
TEST_F(TagReadingTest, TheHelperReadsTheMusicFilesInOrder) {
  const std::vector<std::string> paths = {
      Song("1.flac"), dir_.Touch("notes.txt"),
      MakeId3v2Mp3(dir_, "2.mp3", 3, TagLib::String::Latin1, {{"TIT2", "\xD6\xD0\xCE\xC4"}}), dir_.Path("missing.mp3"),
      Song("3.flac")};
  std::vector<MusicTags> tags;
  std::vector<std::size_t> told;
  EXPECT_EQ(ReadMusicTagsApart(QUENLO_TAG_READER, paths, TagEncoding::Gbk, kPatient, tags,
                               [&](std::size_t done, std::size_t total) {
                                 told.push_back(done);
                                 EXPECT_EQ(total, 4u);
                               }),
            paths.size());
  EXPECT_EQ(Titles(tags), (std::vector<std::string>{"1.flac", "", "中文", "", "3.flac"}));
  EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2, 3}));
}

// A file that holds the helper up, ends it, or makes it answer nonsense lacks
// its tags; a new helper reads the files after it.
TEST_F(TagReadingTest, AFileThatHoldsUpOrEndsTheHelperLacksItsTagsAndTheRestAreRead) {
  const std::vector<std::string> paths = {Song("1.flac"),     Song("hang.flac"),   Song("2.flac"),
                                          Song("crash.flac"), Song("babble.flac"), Song("3.flac")};
  std::vector<MusicTags> tags;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadMusicTagsApart(QUENLO_FAKE_TAG_READER, paths, TagEncoding::Auto, {2s}, tags), paths.size());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
  EXPECT_EQ(Titles(tags), (std::vector<std::string>{"1.flac", "", "2.flac", "", "", "3.flac"}));
}

TEST_F(TagReadingTest, StopEndsTheReadingBetweenTwoFiles) {
  const std::vector<std::string> paths = {Song("1.flac"), dir_.Touch("a.txt"), Song("2.flac"), Song("3.flac")};
  std::vector<MusicTags> tags;
  int asked = 0;
  EXPECT_EQ(
      ReadMusicTagsApart(QUENLO_TAG_READER, paths, TagEncoding::Auto, kPatient, tags, {}, [&] { return ++asked == 2; }),
      3u);  // 3.flac was not read
  EXPECT_EQ(Titles(tags), (std::vector<std::string>{"1.flac", "", "2.flac", ""}));
}

TEST_F(TagReadingTest, AHelperThatCannotStartIsReported) {
  std::vector<MusicTags> tags;
  EXPECT_THROW(ReadMusicTagsApart(dir_.Path("no-such-helper"), {Song("1.flac")}, TagEncoding::Auto, kPatient, tags),
               TagReaderUnavailable);
  // Nothing to read needs no helper.
  EXPECT_EQ(ReadMusicTagsApart(dir_.Path("no-such-helper"), {dir_.Touch("a.txt")}, TagEncoding::Auto, kPatient, tags),
            1u);
}

// The helper may take no more memory than its bound: a file whose tag needs
// more lacks its tags, and the file after it is read.
TEST_F(TagReadingTest, AFileThatNeedsMoreMemoryThanTheBoundLacksItsTags) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a helper built with AddressSanitizer is bounded in time only";
#endif
  const std::vector<std::string> paths = {MakeMp3WithCover(dir_, "big.mp3", "big", 8u << 20), Song("small.flac")};
  TagReadLimits limits = kPatient;
  limits.Memory = 4u << 20;
  std::vector<MusicTags> tags;
  ReadMusicTagsApart(QUENLO_TAG_READER, paths, TagEncoding::Auto, limits, tags);
  EXPECT_EQ(Titles(tags), (std::vector<std::string>{"", "small.flac"}));
  ReadMusicTagsApart(QUENLO_TAG_READER, paths, TagEncoding::Auto, kPatient, tags);
  EXPECT_EQ(Titles(tags), (std::vector<std::string>{"big", "small.flac"}));
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/media/MusicTags.h"
#include "support/MusicFiles.h"
#include "support/TestDir.h"

using namespace quenlo;
using TagLib::String;

namespace {

constexpr std::size_t kReadLimit = 64u << 20;

// The fields as one line: artist|title|album|album artist|track|disc|year|genre.
std::string Line(const MusicTags& tags) {
  std::string line;
  for (std::size_t i = 0; i < kTagFieldCount; ++i) {
    if (i > 0) line += '|';
    line += tags.Field(static_cast<TagField>(i));
  }
  return line;
}

std::string Read(const std::string& path, TagEncoding encoding = TagEncoding::Auto) {
  return Line(ReadMusicTags(path, encoding, kReadLimit));
}

// Each kind of tag gives the same fields: numbers without what follows them,
// several values joined, blanks around them gone.
TEST(MusicTagsTest, EachKindOfTagGivesItsFields) {
  const TestDir dir;
  const std::string want = "周杰伦|晴天|叶惠美|Jay Chou|3|1|2003|Pop";
  for (const int version : {3, 4}) {
    for (const String::Type encoding : {String::UTF16, String::UTF8}) {
      if (version == 3 && encoding == String::UTF8) continue;  // ID3v2.3 has no UTF-8
      const std::string name = "v" + std::to_string(version) + "-" + std::to_string(encoding) + ".mp3";
      // The year has a frame of its own in each version.
      const std::string path = MakeId3v2Mp3(dir, name, version, encoding,
                                            {{"TPE1", "周杰伦"},
                                             {"TIT2", "晴天"},
                                             {"TALB", "叶惠美"},
                                             {"TPE2", "Jay Chou"},
                                             {"TRCK", "03/11"},
                                             {"TPOS", "1/2"},
                                             {"TCON", "Pop"},
                                             {version == 3 ? "TYER" : "TDRC", "2003"}});
      EXPECT_EQ(Read(path), want) << name;
    }
  }
  const TagProperties fields = {{"ARTIST", "周杰伦"},        {"TITLE", " 晴天 "},     {"ALBUM", "叶惠美"},
                                {"ALBUMARTIST", "Jay Chou"}, {"TRACKNUMBER", "3/11"}, {"DISCNUMBER", "01"},
                                {"DATE", "2003-07-31"},      {"GENRE", "Pop"}};
  EXPECT_EQ(Read(MakeFlac(dir, "a.flac", fields)), want);
  EXPECT_EQ(Read(MakeM4a(dir, "a.M4A", fields)), want);
  EXPECT_EQ(Read(MakeFlac(dir, "two.flac", {{"ARTIST", "A"}, {"ARTIST", "B"}, {"TRACKNUMBER", "A1"}})), "A, B|||||||");
}

// An MP3 with both tags takes each field from the ID3v2 tag where it has it,
// else from the ID3v1 tag.
TEST(MusicTagsTest, AnId3v1TagFillsWhatTheId3v2TagLacks) {
  const TestDir dir;
  const std::string path = MakeId3v1Mp3(dir, "both.mp3", "v1 title", "v1 artist", "v1 album", "1999", 7);
  TagLib::MPEG::File file(path.c_str(), false);
  file.ID3v2Tag(true)->setTitle("v2 title");
  ASSERT_TRUE(file.save(TagLib::MPEG::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v3));
  EXPECT_EQ(Read(path), "v1 artist|v2 title|v1 album||7||1999|Pop");
}

// Text declared Latin-1 by ID3v1 and ID3v2 is read by the encoding chosen:
// GBK or Big5 bytes become Chinese, Western text stays Western.
TEST(MusicTagsTest, TextDeclaredLatin1IsReadByTheChosenEncoding) {
  const TestDir dir;
  const std::string gbk = "\xD6\xD0\xCE\xC4";       // 中文
  const std::string big5 = "\xA4\xA4\xA4\xE5";      // 中文
  const std::string mixed = "Love\xC4\xE3";         // Love你: reads like a Western word in Latin-1
  const std::string western = "Caf\xE9 M\xFCller";  // Café Müller
  const std::string quotes = "Rock\x92n\x92Roll";   // Windows-1252's apostrophes
  const struct {
    std::string bytes;
    TagEncoding encoding;
    const char* want;
  } cases[] = {
      {gbk, TagEncoding::Auto, "中文"},
      {gbk, TagEncoding::Gbk, "中文"},
      {gbk, TagEncoding::Latin1, "ÖÐÎÄ"},
      {big5, TagEncoding::Big5, "中文"},
      {mixed, TagEncoding::Auto, "LoveÄã"},
      {mixed, TagEncoding::Gbk, "Love你"},
      {western, TagEncoding::Auto, "Café Müller"},
      {western, TagEncoding::Latin1, "Café Müller"},
      {quotes, TagEncoding::Auto, "Rock’n’Roll"},
      {"ABC", TagEncoding::Big5, "ABC"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string v2 =
        MakeId3v2Mp3(dir, std::to_string(++n) + ".mp3", 3, String::Latin1, {{"TIT2", c.bytes}, {"TPE1", c.bytes}});
    const std::string v1 = MakeId3v1Mp3(dir, std::to_string(n) + "-v1.mp3", c.bytes, "", "", "", 0);
    const MusicTags tags = ReadMusicTags(v2, c.encoding, kReadLimit);
    EXPECT_EQ(tags.Field(TagField::Title), c.want) << n;
    EXPECT_EQ(tags.Field(TagField::Artist), c.want) << n;
    EXPECT_EQ(ReadMusicTags(v1, c.encoding, kReadLimit).Field(TagField::Title), c.want) << n;
  }
  // Text declared UTF-16 is never read again.
  const std::string utf16 = MakeId3v2Mp3(dir, "utf16.mp3", 3, String::UTF16, {{"TIT2", "ÖÐÎÄ"}});
  EXPECT_EQ(ReadMusicTags(utf16, TagEncoding::Gbk, kReadLimit).Field(TagField::Title), "ÖÐÎÄ");
}

// What is no music file, or no regular file, or cannot be made sense of, or
// keeps its tags beyond the read limit, has no tags; nothing is waited on.
TEST(MusicTagsTest, FilesWithoutReadableTagsHaveNone) {
  const TestDir dir;
  EXPECT_TRUE(ReadMusicTags(dir.Path("missing.mp3"), TagEncoding::Auto, kReadLimit).Empty());
  EXPECT_TRUE(ReadMusicTags(dir.MakeFolder("folder.mp3"), TagEncoding::Auto, kReadLimit).Empty());
  ASSERT_EQ(::mkfifo(dir.Path("fifo.mp3").c_str(), 0600), 0);
  EXPECT_TRUE(ReadMusicTags(dir.Path("fifo.mp3"), TagEncoding::Auto, kReadLimit).Empty());
  for (const char* name : {"empty.mp3", "junk.flac", "junk.m4a", "junk.ogg"})
    EXPECT_TRUE(ReadMusicTags(dir.Touch(name, name), TagEncoding::Auto, kReadLimit).Empty()) << name;
  const std::string tagged = MakeFlac(dir, "tagged.flac", {{"TITLE", "t"}});
  std::filesystem::copy_file(tagged, dir.Path("tagged.txt"));
  EXPECT_TRUE(ReadMusicTags(dir.Path("tagged.txt"), TagEncoding::Auto, kReadLimit).Empty());
  EXPECT_EQ(ReadMusicTags(tagged, TagEncoding::Auto, kReadLimit).Field(TagField::Title), "t");

  // A tag of 3 MB whose title comes last, read with a limit of 1 MB.
  const std::string big =
      MakeId3v2Mp3(dir, "big.mp3", 4, String::UTF8, {{"TXXX", std::string(3 << 20, 'x')}, {"TIT2", "big"}});
  EXPECT_EQ(ReadMusicTags(big, TagEncoding::Auto, 4u << 20).Field(TagField::Title), "big");
  EXPECT_TRUE(ReadMusicTags(big, TagEncoding::Auto, 1u << 20).Field(TagField::Title).empty());
}

TEST(MusicTagsTest, PackedTagsComeBackAsTheyWereAndNonsenseIsRefused) {
  const MusicTags tags({"歌手", "", std::string(5000, 'x'), "", "3", "", "2019", "Pop"});
  EXPECT_EQ(tags.Field(TagField::Album).size(), MusicTags::kMaxFieldBytes);
  EXPECT_EQ(MusicTags::FromPacked(tags.Packed()), tags);
  EXPECT_EQ(MusicTags::FromPacked(MusicTags().Packed()), MusicTags());
  std::string packed = tags.Packed();
  EXPECT_FALSE(MusicTags::FromPacked(packed.substr(0, packed.size() - 1)));
  EXPECT_FALSE(MusicTags::FromPacked(packed.substr(0, 10)));
  packed[0] = '\xFF', packed[1] = '\xFF';  // the first field ends past the text
  EXPECT_FALSE(MusicTags::FromPacked(packed));
}

}  // namespace

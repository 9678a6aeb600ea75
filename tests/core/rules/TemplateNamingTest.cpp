/*
 * Tests that a name template builds each list entry's new name from tags, photo times, file times,
 * folder names and counters, and that the preview, the tag reading and a whole run with undo all
 * agree. A fixture creates six files, pins the time zone and gives every file one modification
 * time, then adds the files to a rename list. Each test first reads the facts a template needs
 * into TemplateFacts, then passes those facts to ApplyNameTemplate or TemplateNameAt. The checks
 * cover the new names and the counts of entries left missing or unsound.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/history/History.h"
#include "core/rules/ManualName.h"
#include "core/rules/TemplateNaming.h"
#include "core/run/Undo.h"
#include "support/ListFields.h"
#include "support/MediaFiles.h"
#include "support/MusicFiles.h"
#include "support/PinnedTimeZone.h"
#include "support/RunFixture.h"
#include "support/TestDir.h"

using namespace quenlo;
using namespace std::chrono_literals;

namespace {

constexpr std::int64_t kTen = 1272680430;  // 2010-05-01 10:20:30 in CST-8
constexpr TagReadLimits kPatient{20s};     // the machine that runs the tests may be slow and busy

// The column comes back in list order, so each expected vector follows the order of paths in
// SetUp.
std::vector<std::string> NewNames(const RenameList& list) { return Fields(list, Column::NewName); }

// A small music library: two folders of an artist's albums, a cover photo,
// notes, and a song tagged in GBK by ID3v1.
class TemplateNamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string album = "流行/周杰伦/叶惠美/";
    // The order here sets the list positions that every expected vector and index below relies on:
    // three entries in 叶惠美, then three in 王菲.
    const std::vector<std::string> paths = {
        MakeId3v2Mp3(dir_, album + "01.mp3", 3, TagLib::String::UTF16,
                     {{"TPE1", "周杰伦"}, {"TIT2", "晴天"}, {"TALB", "叶惠美"}, {"TRCK", "3/11"}}),
        MakeFlac(dir_, album + "02.flac", {{"ARTIST", "周杰伦"}, {"TITLE", "以父之名"}, {"TRACKNUMBER", "1"}}),
        MakePhoto(dir_, album + "cover.jpg", PhotoKind::Jpeg, {"2023:07:08 09:10:11"}),
        MakeM4a(dir_, "流行/王菲/红豆.m4a",
                {{"ARTIST", "王菲"}, {"ALBUMARTIST", "王菲"}, {"TITLE", "红豆"}, {"TRACKNUMBER", "7"}}),
        MakeId3v1Mp3(dir_, "流行/王菲/gbk.mp3", "\xD6\xD0\xCE\xC4", "\xCD\xF5\xB7\xC6", "", "", 5),  // 中文, 王菲
        dir_.Touch("流行/王菲/notes.txt", "notes")};
    // Every file shares one modification time, so each 修改时间 field, and the fallback for missing
    // 拍摄时间, gives the same 2010 date and 10 o'clock hour.
    for (const std::string& path : paths) SetFileTimes(path, kTen);
    list_.AddFiles(paths);
  }

  // A faulty template or an unfinished read only marks the test failed, so the outcome of the case
  // is still checked.
  TemplateOutcome Apply(const std::string& text, const TemplateOptions& options = {}) {
    const NameTemplate tmpl(text);
    EXPECT_FALSE(tmpl.Fault()) << text;
    EXPECT_TRUE(facts_.Read(list_, tmpl, options.Encoding)) << text;
    return ApplyNameTemplate(list_, tmpl, options, facts_);
  }

  // Members are built in declaration order, so the zone is pinned before any file is made or read.
  const PinnedTimeZone zone_{"CST-8"};
  TestDir dir_;
  RenameList list_;
  // The facts outlive each Apply, so tags read for one case serve every later case in the same
  // test.
  TemplateFacts facts_{TagsReadApart(QUENLO_TAG_READER, kPatient)};
};

TEST_F(TemplateNamingTest, TemplatesNameEveryEntryFromItsFields) {
  TemplateOptions perFolder, empty, modified, latin1;
  perFolder.RenumberPerFolder = true;
  empty.EmptyForMissing = true;
  modified.ModifiedWhenNoTakenTime = true;
  latin1.Encoding = TagEncoding::Latin1;
  // missing counts the entries that lack a field and keep their old name; unsound counts the names
  // that were built but kept back.
  const struct {
    const char* text;
    TemplateOptions options;
    std::vector<std::string> want;
    std::size_t missing, unsound;
  } cases[] = {
      {"[歌手] - [标题]",
       {},
       {"周杰伦 - 晴天", "周杰伦 - 以父之名", "cover", "王菲 - 红豆", "王菲 - 中文", "notes"},
       2,
       0},
      {"[歌手] - [标题]",
       latin1,
       {"周杰伦 - 晴天", "周杰伦 - 以父之名", "cover", "王菲 - 红豆", "Íõ·Æ - ÖÐÎÄ", "notes"},
       2,
       0},
      {"[音轨:2] [标题].[扩展名]", {}, {"03 晴天", "01 以父之名", "cover", "07 红豆", "05 中文", "notes"}, 2, 0},
      {"[[[专辑]]] [标题]", {}, {"[叶惠美] 晴天", "02", "cover", "红豆", "gbk", "notes"}, 5, 0},
      {"[序号:1,1,3]_[原名]", {}, {"001_01", "002_02", "003_cover", "004_红豆", "005_gbk", "006_notes"}, 0, 0},
      {"[序号:10,-5]", perFolder, {"10", "5", "0", "10", "5", "0"}, 0, 0},
      {"[父文件夹]-[上级文件夹]-[原名]",
       {},
       {"叶惠美-周杰伦-01", "叶惠美-周杰伦-02", "叶惠美-周杰伦-cover", "王菲-流行-红豆", "王菲-流行-gbk",
        "王菲-流行-notes"},
       0,
       0},
      // Written empty, a missing field may leave nothing: such names stay.
      {"[专辑歌手][标题]", empty, {"晴天", "以父之名", "cover", "王菲红豆", "中文", "notes"}, 0, 2},
      {"[拍摄时间:yyyyMMdd]", {}, {"01", "02", "20230708", "红豆", "gbk", "notes"}, 5, 0},
      {"[拍摄时间:yyyyMMdd]", modified, {"20100501", "20100501", "20230708", "20100501", "20100501", "20100501"}, 0, 0},
      {"[修改时间:yy年M月d日 HH时][扩展名]",
       {},
       {"10年5月1日 10时mp3", "10年5月1日 10时flac", "10年5月1日 10时jpg", "10年5月1日 10时m4a", "10年5月1日 10时mp3",
        "10年5月1日 10时txt"},
       0,
       0},
  };
  // Names are reset before each case, so an entry that stays unnamed shows its old name, e.g.
  // "cover", which has no 歌手.
  for (const auto& c : cases) {
    ResetNewNames(list_);
    const TemplateOutcome outcome = Apply(c.text, c.options);
    EXPECT_EQ(NewNames(list_), c.want) << c.text;
    EXPECT_EQ(outcome.Missing, c.missing) << c.text;
    EXPECT_EQ(outcome.Unsound, c.unsound) << c.text;
    // A template never changes the extension: [扩展名] only adds text to the name, as in "10年5月1日
    // 10时mp3", while NewExt keeps OldExt.
    for (std::size_t pos = 0; pos < list_.Count(); ++pos)
      EXPECT_EQ(list_.EntryAt(pos).NewExt, list_.EntryAt(pos).OldExt);
  }
}

// The preview names one entry as the rule names it in the list, and tells
// which field it lacks.
TEST_F(TemplateNamingTest, ThePreviewOfAnEntryIsWhatTheRuleGivesIt) {
  // Per-folder counting restarts at each folder, so position 4, the second entry in 王菲, gets "02".
  TemplateOptions options;
  options.RenumberPerFolder = true;
  const NameTemplate tmpl("[序号:1,1,2] [歌手] - [标题]");
  ASSERT_TRUE(facts_.Read(list_, tmpl, options.Encoding));
  std::vector<TemplateResult> previews;
  for (std::size_t pos = 0; pos < list_.Count(); ++pos)
    previews.push_back(TemplateNameAt(list_, pos, tmpl, options, facts_));
  // The previews are taken before the list is named, so they come from the facts alone.
  ApplyNameTemplate(list_, tmpl, options, facts_);
  for (std::size_t pos = 0; pos < list_.Count(); ++pos) {
    // An entry the rule cannot name keeps its earlier name in the list, so only named previews are
    // held to the list.
    if (previews[pos].Outcome == TemplateResult::Named) {
      EXPECT_EQ(previews[pos].Name, list_.EntryAt(pos).NewName);
    }
  }
  EXPECT_EQ(previews[4].Name, "02 王菲 - 中文");
  // Position 2 is cover.jpg, which has no artist tag, so the first field it lacks is 歌手.
  EXPECT_EQ(previews[2].Outcome, TemplateResult::Missing);
  EXPECT_EQ(previews[2].Lacking, TemplateField::Artist);
}

// Names that would hold "/", be empty or too long stay as planned.
TEST(TemplateNamingUnsoundTest, NamesThatCannotBeFileNamesStay) {
  const TestDir dir;
  RenameList list;
  list.AddFiles({MakeFlac(dir, "a.flac", {{"ARTIST", "AC/DC"}, {"TITLE", "x"}}),
                 MakeFlac(dir, "b.flac", {{"ARTIST", std::string(200, 'y')}, {"TITLE", std::string(60, 'z')}}),
                 MakeFlac(dir, "c.flac", {{"ARTIST", "Queen"}, {"TITLE", "Bohemian Rhapsody"}})});
  TemplateFacts facts(TagsReadApart(QUENLO_TAG_READER, kPatient));
  const NameTemplate tmpl("[歌手] - [标题]");
  ASSERT_TRUE(facts.Read(list, tmpl, TagEncoding::Auto));
  const TemplateOutcome outcome = ApplyNameTemplate(list, tmpl, {}, facts);
  // "AC/DC - x" holds "/", and b's name would be 200 + 3 + 60 = 263 characters long, so both keep
  // their names and count as unsound, not missing.
  EXPECT_EQ(NewNames(list), (std::vector<std::string>{"a", "b", "Queen - Bohemian Rhapsody"}));
  EXPECT_EQ(outcome.Unsound, 2u);
  EXPECT_EQ(outcome.Missing, 0u);
}

// Each file is read once: what was read stays while the list stays, a
// stopped reading goes on where it ended, and another encoding reads the
// tags anew.
TEST_F(TemplateNamingTest, FilesAreReadOnceAndAStoppedReadingGoesOn) {
  const NameTemplate tmpl("[标题] [拍摄时间:yyyy]");
  TemplateOptions options;
  options.ModifiedWhenNoTakenTime = true;
  int asked = 0;
  // The stop check answers true on its third call, so this reading ends early and leaves the facts
  // incomplete.
  EXPECT_FALSE(facts_.Read(list_, tmpl, TagEncoding::Auto, {}, [&] { return ++asked == 3; }));
  EXPECT_FALSE(facts_.Complete(list_, tmpl, TagEncoding::Auto));
  std::vector<std::size_t> told;
  EXPECT_TRUE(
      facts_.Read(list_, tmpl, TagEncoding::Auto, [&](std::size_t done, std::size_t) { told.push_back(done); }));
  EXPECT_EQ(told.size(), 1u + list_.Count());  // the last song's tags, then every time
  EXPECT_TRUE(facts_.Complete(list_, tmpl, TagEncoding::Auto));

  // With every file deleted after a complete read, the next read has nothing left to do and
  // reports no progress. The names still come from the kept facts.
  std::filesystem::remove_all(dir_.Path("流行"));
  told.clear();
  EXPECT_TRUE(
      facts_.Read(list_, tmpl, TagEncoding::Auto, [&](std::size_t done, std::size_t) { told.push_back(done); }));
  EXPECT_TRUE(told.empty());
  ApplyNameTemplate(list_, tmpl, options, facts_);
  // The songs have no photo time, so the modified year 2010 is used. The cover and the notes have
  // no 标题, so they keep their names.
  EXPECT_EQ(NewNames(list_),
            (std::vector<std::string>{"晴天 2010", "以父之名 2010", "cover", "红豆 2010", "中文 2010", "notes"}));

  // Facts read under Auto do not count as complete for Big5, so this read goes back to the deleted
  // files and finds no tags.
  EXPECT_FALSE(facts_.Complete(list_, tmpl, TagEncoding::Big5));
  EXPECT_TRUE(facts_.Read(list_, tmpl, TagEncoding::Big5));
  EXPECT_EQ(facts_.TagsAt(0), nullptr);  // the files are gone
}

// A small music library named from its tags, renamed, and undone: every file
// has its old name back.
TEST(TemplateNamingRunTest, AMusicLibraryIsRenamedFromItsTagsAndUndone) {
  RunFixture f;
  const std::vector<std::string> paths = {MakeId3v2Mp3(f.dir, "files/专辑/Track01.mp3", 4, TagLib::String::UTF16,
                                                       {{"TPE1", "歌手"}, {"TIT2", "第一首"}, {"TRCK", "1/2"}}),
                                          MakeFlac(f.dir, "files/专辑/未知艺术家 - 02.flac",
                                                   {{"ARTIST", "歌手"}, {"TITLE", "第二首"}, {"TRACKNUMBER", "2"}}),
                                          f.dir.Touch("files/专辑/folder.txt", "notes")};
  const std::map<std::string, std::string> before = f.Snapshot();
  RenameList list;
  list.AddFiles(paths);
  TemplateFacts facts(TagsReadApart(QUENLO_TAG_READER, kPatient));
  const NameTemplate tmpl("[音轨:2]. [歌手] - [标题]");
  ASSERT_TRUE(facts.Read(list, tmpl, TagEncoding::Auto));
  // Only folder.txt lacks the tags; "1/2" in TRCK gives track "01" with a width of 2.
  EXPECT_EQ(ApplyNameTemplate(list, tmpl, {}, facts).Missing, 1u);

  const RunFixture::RoundTrip trip = f.RunAndUndo(list);
  EXPECT_EQ(trip.left, 0u);
  EXPECT_TRUE(trip.afterRun.contains("专辑/01. 歌手 - 第一首.mp3"));
  EXPECT_TRUE(trip.afterRun.contains("专辑/02. 歌手 - 第二首.flac"));
  EXPECT_EQ(trip.logged.size(), 3u);  // the notes, which kept their name, too
  EXPECT_TRUE(trip.undone);
  EXPECT_EQ(trip.afterUndo, before);
}

}  // namespace

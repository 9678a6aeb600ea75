#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "core/list/PlannedName.h"
#include "core/rules/DateTimeNaming.h"
#include "core/rules/ManualName.h"
#include "support/ListFields.h"
#include "support/MediaFiles.h"
#include "support/PinnedTimeZone.h"
#include "support/RunFixture.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

constexpr std::int64_t kTen = 1272680430;  // 2010-05-01 10:20:30 in CST-8
constexpr std::int64_t kEleven = kTen + 3600;

std::vector<std::string> NewNames(const RenameList& list) { return Fields(list, Column::NewName); }

TEST(FormatClockTimeTest, CodesStandForThePartsOfTheTimeAndAllElseIsLiteral) {
  const ClockTime morning{2024, 5, 1, 9, 8, 7};
  const ClockTime evening{2009, 12, 31, 23, 59, 58};
  const struct {
    const char* format;
    const char* morning;
    const char* evening;
  } cases[] = {
      {"yyyyMMdd_HHmmss", "20240501_090807", "20091231_235958"},
      {"yyyy-MM-dd HH.mm.ss", "2024-05-01 09.08.07", "2009-12-31 23.59.58"},
      {"yyyy年MM月dd日 HH时mm分ss秒", "2024年05月01日 09时08分07秒", "2009年12月31日 23时59分58秒"},
      {"yyyyMMdd", "20240501", "20091231"},
      {"yy-M-d H", "24-5-1 9", "09-12-31 23"},
      // The longest code first; letters that are no code, and lone m and s, stay.
      {"yyyyy MMM ddd HHH mmm sss", "2024y 055 011 099 08m 07s", "2009y 1212 3131 2323 59m 58s"},
      {"hh:m:s tt D Y", "hh:m:s tt D Y", "hh:m:s tt D Y"},
      {"照片_", "照片_", "照片_"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatClockTime(c.format, morning), c.morning) << c.format;
    EXPECT_EQ(FormatClockTime(c.format, evening), c.evening) << c.format;
  }
}

class DateTimeNamingTest : public ::testing::Test {
 protected:
  // A file modified at the given time, added to the list: a JPEG or CR2
  // photo without a taken time, or text.
  std::string Add(const std::string& name, std::int64_t modified) {
    const std::string ext = std::filesystem::path(name).extension().string();
    const std::string path = ext == ".CR2"                    ? MakePhoto(dir_, name, PhotoKind::Cr2)
                             : ext == ".jpg" || ext == ".JPG" ? MakePhoto(dir_, name, PhotoKind::Jpeg)
                                                              : dir_.Touch(name, "content");
    SetFileTimes(path, modified);
    list_.AddFiles({path});
    return path;
  }
  RuleOutcome Apply(TimePlacement placement = TimePlacement::Replace, bool numberSameTimes = true,
                    const char* format = "yyyyMMdd_HHmmss") {
    return ApplyDateTimeNames(list_,
                              {TimeSource::Taken, TakenFallback::NameThenModified, format, placement, numberSameTimes});
  }

  const PinnedTimeZone china_{"CST-8"};
  TestDir dir_;
  RenameList list_;
};

TEST_F(DateTimeNamingTest, TheTimeReplacesThePlannedNameOrGoesBeforeOrAfterIt) {
  const struct {
    TimePlacement placement;
    std::vector<std::string> names;
  } cases[] = {{TimePlacement::Replace, {"20100501_102030", "20100501_112030"}},
               {TimePlacement::Before, {"20100501_102030plan", "20100501_112030IMG_0002"}},
               {TimePlacement::After, {"plan20100501_102030", "IMG_000220100501_112030"}}};
  for (const auto& c : cases) {
    list_.Clear();
    Add("IMG_0001.jpg", kTen);
    Add("IMG_0002.txt", kEleven);
    list_.EntryAt(0).NewName = "plan";  // an earlier rule's name is what the time joins
    list_.EntryAt(0).NewExt = ".jpeg";
    const RuleOutcome outcome = Apply(c.placement);
    EXPECT_EQ(NewNames(list_), c.names);
    EXPECT_EQ(list_.EntryAt(0).NewExt, ".jpeg");
    EXPECT_EQ(list_.EntryAt(1).NewExt, ".txt");
    EXPECT_EQ(list_.EntryAt(0).OldName, "IMG_0001");
    EXPECT_EQ(outcome.Unreadable + outcome.Kept, 0u);
  }
}

TEST_F(DateTimeNamingTest, PhotosAreNamedByTheTimeTheyWereTakenAndVideosByTheirCreationTime) {
  SetFileTimes(MakePhoto(dir_, "IMG_0001.jpg", PhotoKind::Jpeg, {"2024:05:01 10:20:30"}), kTen);
  SetFileTimes(CopyMedia(dir_, "video.mp4", "VID_0002.mp4"), kTen);
  list_.AddFiles({dir_.Path("IMG_0001.jpg"), dir_.Path("VID_0002.mp4")});
  Apply();
  EXPECT_EQ(NewNames(list_), (std::vector<std::string>{"20240501_102030", "20210615_163045"}));
  ApplyDateTimeNames(list_,
                     {TimeSource::Modified, TakenFallback::Modified, "yyyyMMdd_HHmmss", TimePlacement::Replace, true});
  EXPECT_EQ(NewNames(list_), (std::vector<std::string>{"20100501_102030", "20100501_102030"}));
}

// Burst shots and several cameras on one trip share their times: the numbers
// follow the list's order, not the names' or the disk's.
TEST_F(DateTimeNamingTest, EntriesOfOneTimeAreNumberedInListOrder) {
  Add("c.jpg", kTen);
  Add("a.jpg", kEleven);
  Add("b.jpg", kTen);
  Add("d.jpg", kTen);
  Add("e.jpg", kEleven);
  Apply();
  EXPECT_EQ(NewNames(list_), (std::vector<std::string>{"20100501_102030", "20100501_112030", "20100501_102030_1",
                                                       "20100501_102030_2", "20100501_112030_1"}));
  // Without the numbers the names stay equal, for the clash marks to show.
  Apply(TimePlacement::Replace, false);
  EXPECT_EQ(NewNames(list_), (std::vector<std::string>{"20100501_102030", "20100501_112030", "20100501_102030",
                                                       "20100501_102030", "20100501_112030"}));
}

// A raw file and its JPEG taken together keep one name, as do files of one
// time in different folders: their new paths differ.
TEST_F(DateTimeNamingTest, OnlyEqualNewPathsAreNumbered) {
  Add("IMG_0001.CR2", kTen);
  Add("IMG_0001.JPG", kTen);
  Add("phone/IMG_0001.JPG", kTen);
  Add("IMG_0002.JPG", kTen);
  Apply();
  EXPECT_EQ(NewNames(list_),
            (std::vector<std::string>{"20100501_102030", "20100501_102030", "20100501_102030", "20100501_102030_1"}));
}

// A number never gives a path that another entry keeps (one whose file gave
// no time) or that another entry gets.
TEST_F(DateTimeNamingTest, NumbersPassOverPathsThatOtherEntriesKeepOrGet) {
  list_.AddFiles({dir_.Path("gone.jpg")});
  list_.EntryAt(0).NewName = "20100501_102030_1";
  Add("a.jpg", kTen);
  Add("b.jpg", kTen);
  Add("c.jpg", kTen);
  Apply();
  EXPECT_EQ(NewNames(list_), (std::vector<std::string>{"20100501_102030_1", "20100501_102030", "20100501_102030_2",
                                                       "20100501_102030_3"}));

  // Placed before the planned names, an empty time leaves "x", "x" and
  // "x_1": the second "x" must not take the name the third gets.
  list_.Clear();
  Add("x.jpg", kTen);
  Add("y.jpg", kTen);
  Add("x_1.jpg", kTen);
  list_.EntryAt(1).NewName = "x";
  Apply(TimePlacement::Before, true, "");
  EXPECT_EQ(NewNames(list_), (std::vector<std::string>{"x", "x_2", "x_1"}));
}

TEST_F(DateTimeNamingTest, EntriesWhoseFileGivesNoTimeKeepTheirPlannedNamesAndAreCounted) {
  Add("a.jpg", kTen);
  list_.AddFiles({dir_.Path("gone.jpg")});
  ASSERT_EQ(::mkfifo(dir_.Path("pipe.txt").c_str(), 0600), 0);
  list_.AddFiles({dir_.Path("pipe.txt")});
  dir_.Touch("corrupt.jpg", "not a picture");
  list_.AddFiles({dir_.Path("corrupt.jpg")});
  list_.EntryAt(1).NewName = "planned";
  std::vector<std::pair<std::size_t, std::size_t>> steps;
  const RuleOutcome outcome = ApplyDateTimeNames(
      list_, {TimeSource::Taken, TakenFallback::Modified, "yyyyMMdd_HHmmss", TimePlacement::Replace, true},
      [&](std::size_t done, std::size_t total) { steps.emplace_back(done, total); });
  EXPECT_EQ(NewNames(list_), (std::vector<std::string>{"20100501_102030", "planned", "pipe", "corrupt"}));
  EXPECT_EQ(outcome.Unreadable, 3u);
  EXPECT_EQ(outcome.Kept, 0u);
  EXPECT_EQ(steps, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
}

// A folder has no taken time, even under a name that looks like a photo's:
// it is named by its modification time, and keeps no extension.
TEST_F(DateTimeNamingTest, AFolderIsNamedByItsModificationTime) {
  const std::string folder = dir_.MakeFolder("Trip.jpg");
  SetFileTimes(folder, kTen);
  list_.AddPaths({{folder.substr(0, folder.size() - 1), true}});
  const RuleOutcome outcome = Apply(TimePlacement::Before);
  EXPECT_EQ(NewNames(list_), std::vector<std::string>{"20100501_102030Trip.jpg"});
  EXPECT_EQ(list_.EntryAt(0).NewExt, "");
  EXPECT_EQ(outcome.Unreadable, 0u);
}

// The never-worse rule: a name too long for the file system, also by its
// number, or one holding "/", stays as it was planned.
TEST_F(DateTimeNamingTest, ANewNameThatWouldBeNoFileNameLeavesTheEntryAsItWas) {
  Add("a.jpg", kTen);
  Add("b.jpg", kTen);
  Add("c.jpg", kTen);
  const std::string fits(kMaxNameBytes - 4 - 15, 'n');  // with ".jpg" and the time, 255 bytes
  list_.EntryAt(0).NewName = fits;
  list_.EntryAt(1).NewName = fits;
  list_.EntryAt(2).NewName = fits + "n";
  RuleOutcome outcome = Apply(TimePlacement::After);
  EXPECT_EQ(NewNames(list_), (std::vector<std::string>{fits + "20100501_102030", fits, fits + "n"}));
  EXPECT_EQ(outcome.Kept, 2u);
  EXPECT_EQ(outcome.Unreadable, 0u);

  outcome = Apply(TimePlacement::Replace, true, "yyyy/MM/dd");
  EXPECT_EQ(NewNames(list_), (std::vector<std::string>{fits + "20100501_102030", fits, fits + "n"}));
  EXPECT_EQ(outcome.Kept, 3u);
}

// Each entry is counted once, by where its time came from or why it kept its
// name; the choice for files without a time taken is followed.
TEST_F(DateTimeNamingTest, EntriesAreCountedByWhereTheirTimeCameFrom) {
  SetFileTimes(MakePhoto(dir_, "DSC_0001.jpg", PhotoKind::Jpeg, {"2024:05:01 10:20:30"}), kTen);
  list_.AddFiles({dir_.Path("DSC_0001.jpg")});
  Add("IMG_20240501_143012.jpg", kTen);
  Add("notes.txt", kEleven);
  list_.AddFiles({dir_.Path("gone.jpg")});
  const struct {
    TakenFallback fallback;
    std::vector<std::string> names;
    std::size_t byName, byModified, unchanged;
  } cases[] = {
      {TakenFallback::NameThenModified, {"20240501_102030", "20240501_143012", "20100501_112030", "gone"}, 1, 1, 1},
      {TakenFallback::Modified, {"20240501_102030", "20100501_102030", "20100501_112030", "gone"}, 0, 2, 1},
      {TakenFallback::Keep, {"20240501_102030", "IMG_20240501_143012", "notes", "gone"}, 0, 0, 3},
  };
  for (const auto& c : cases) {
    ResetNewNames(list_);
    const RuleOutcome outcome =
        ApplyDateTimeNames(list_, {TimeSource::Taken, c.fallback, "yyyyMMdd_HHmmss", TimePlacement::Replace, true});
    EXPECT_EQ(NewNames(list_), c.names);
    ASSERT_EQ(outcome.Counts.size(), 4u);
    EXPECT_EQ(outcome.Counts[ByTaken].Count, 1u);
    EXPECT_EQ(outcome.Counts[ByName].Count, c.byName);
    EXPECT_EQ(outcome.Counts[ByModified].Count, c.byModified);
    EXPECT_EQ(outcome.Counts[Unchanged].Count, c.unchanged);
    EXPECT_EQ(outcome.Kept, 0u);
    EXPECT_EQ(outcome.Unreadable, 1u);
  }
}

// A phone's folder as it comes off the phone: photos with their time taken
// (a HEIC whose Exif a photo tool wrote among them), a video, chat exports
// and screenshots whose time only their names tell, and a file with none.
// Named, renamed and undone, every file has its old name and bytes again.
TEST(DateTimeNamingRunTest, APhoneFolderIsNamedRenamedAndUndone) {
  const PinnedTimeZone china{"CST-8"};
  RunFixture f;
  const std::string folder = f.dir.MakeFolder("files");
  MakePhoto(f.dir, "files/DSC_0001.jpg", PhotoKind::Jpeg, {"2024:05:01 10:20:30"});
  CopyMedia(f.dir, "taken.heic", "files/IMG_0002.HEIC");
  CopyMedia(f.dir, "video.mp4", "files/VID_0003.mp4");
  MakePhoto(f.dir, "files/mmexport1714545012345.jpg", PhotoKind::Jpeg);
  f.dir.Touch("files/Screenshot_2024-05-01-15-00-22-123_com.tencent.mm.jpg", "not even a picture");
  MakePhoto(f.dir, "files/截屏2024-05-01 15.00.22.png", PhotoKind::Png);
  f.dir.Touch("files/notes.txt", "notes");
  std::map<std::string, std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SetFileTimes(entry.path().string(), kTen);
    before[entry.path().filename().string()] = media_files::ReadAll(entry.path().string());
  }
  RenameList list;
  for (const auto& [name, bytes] : before) list.AddFiles({folder + name});
  const RuleOutcome outcome = ApplyDateTimeNames(
      list, {TimeSource::Taken, TakenFallback::NameThenModified, "yyyyMMdd_HHmmss", TimePlacement::Replace, true});
  EXPECT_EQ(outcome.Counts[ByTaken].Count, 3u);
  EXPECT_EQ(outcome.Counts[ByName].Count, 2u);  // the screenshot named .jpg is no picture: unreadable
  EXPECT_EQ(outcome.Counts[ByModified].Count, 1u);
  EXPECT_EQ(outcome.Unreadable, 1u);

  const RunFixture::RoundTrip trip = f.RunAndUndo(list);
  std::set<std::string> after;
  for (const auto& [name, bytes] : trip.afterRun) after.insert(name);
  EXPECT_EQ(after, (std::set<std::string>{"20240501_102030.jpg", "20240501_143012.HEIC", "20210615_163045.mp4",
                                          "20240501_143012.jpg", "20240501_150022.png", "20100501_102030.txt",
                                          "Screenshot_2024-05-01-15-00-22-123_com.tencent.mm.jpg"}));
  EXPECT_TRUE(trip.undone);
  EXPECT_EQ(trip.afterUndo, before);
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/media/FileTime.h"
#include "core/media/NameTime.h"
#include "support/FaultInjection.h"
#include "support/MediaFiles.h"
#include "support/PinnedTimeZone.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

constexpr std::int64_t kModified = 1272680430;             // 2010-05-01 02:20:30 UTC
const ClockTime kModifiedInChina{2010, 5, 1, 10, 20, 30};  // the same moment in CST-8
const ClockTime kTaken{2024, 5, 1, 10, 20, 30};
const ClockTime kTakenInFixtures{2023, 7, 8, 9, 10, 11};
constexpr ExifDates kTakenDates{"2024:05:01 10:20:30", "2024:06:02 11:21:31"};

void ExpectTime(const FileTime& got, TimeOrigin origin, const ClockTime& time, const std::string& what) {
  EXPECT_EQ(got.Origin, origin) << what;
  if (origin != TimeOrigin::Unreadable && origin != TimeOrigin::Kept) {
    EXPECT_EQ(got.Time, time) << what;
  }
}

class FileTimeTest : public ::testing::Test {
 protected:
  const PinnedTimeZone china_{"CST-8"};
  TestDir dir_;
};

TEST_F(FileTimeTest, PhotosOfEveryKindGiveTheTimeTheyWereTaken) {
  const struct {
    const char* name;
    PhotoKind kind;
  } photos[] = {{"a.jpg", PhotoKind::Jpeg},
                {"b.JPEG", PhotoKind::Jpeg},
                {"c.png", PhotoKind::Png},
                {"d.tif", PhotoKind::Tiff},
                {"e.webp", PhotoKind::WebP},
                {"f.CR2", PhotoKind::Cr2},
                {"g.orf", PhotoKind::Orf},
                {"h.RW2", PhotoKind::Rw2},
                {"i.cr3", PhotoKind::Cr3},
                // NEF, ARW and DNG are TIFF files of their makers.
                {"j.NEF", PhotoKind::Tiff},
                {"k.arw", PhotoKind::Tiff},
                {"l.dng", PhotoKind::Tiff}};
  for (const auto& photo : photos) {
    const std::string path = MakePhoto(dir_, photo.name, photo.kind, kTakenDates);
    SetFileTimes(path, kModified);
    ExpectTime(ReadFileTime(path, TimeSource::Taken), TimeOrigin::Taken, kTaken, photo.name);
  }
  // HEIF files whose Exif the encoder copied from its source, and ones whose
  // Exif exiftool wrote afterwards; a HEIC that a phone exported as ".jpg".
  const ClockTime takenLater{2024, 5, 1, 14, 30, 12};
  const struct {
    const char* fixture;
    const char* name;
    ClockTime taken;
  } heif[] = {{"photo.heic", "m.heic", kTakenInFixtures}, {"photo.heic", "n.HEIF", kTakenInFixtures},
              {"photo.heic", "o.hif", kTakenInFixtures},  {"photo.avif", "p.avif", kTakenInFixtures},
              {"taken.heic", "q.heic", takenLater},       {"taken.avif", "r.avif", takenLater},
              {"taken.heic", "s.jpg", takenLater}};
  for (const auto& photo : heif) {
    const std::string path = CopyMedia(dir_, photo.fixture, photo.name);
    ExpectTime(ReadFileTime(path, TimeSource::Taken), TimeOrigin::Taken, photo.taken, photo.name);
  }
}

// JPEG segments before the Exif one, or none, in the orders that cameras,
// phones and editors write them; an Exif segment past the first block of the
// file is found as well.
TEST_F(FileTimeTest, TheExifOfAJpegIsFoundAmongItsOtherSegments) {
  const auto segment = [](unsigned char marker, const std::string& payload) {
    const std::size_t length = payload.size() + 2;
    return std::string{'\xFF', char(marker), char(length >> 8), char(length & 0xFF)} + payload;
  };
  const std::string jfif = segment(0xE0, std::string("JFIF\0\x01\x02\0\0\x01\0\x01\0\0", 14));
  const std::string xmp = segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + std::string(4000, ' '));
  const std::string icc = segment(0xE2, "ICC_PROFILE" + std::string(65000, 'c'));
  const std::string taken = media_files::JpegBytes(dir_, kTakenDates);
  const std::string plain = media_files::JpegBytes(dir_, {});
  const auto afterStart = [](const std::string& jpeg, const std::string& segments) {
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
  };
  const struct {
    const char* name;
    std::string bytes;
    TimeOrigin origin;
  } photos[] = {{"jfif.jpg", afterStart(taken, jfif), TimeOrigin::Taken},
                {"xmp-first.jpg", afterStart(taken, jfif + xmp), TimeOrigin::Taken},
                {"far.jpg", afterStart(taken, icc + icc + icc), TimeOrigin::Taken},
                {"xmp-only.jpg", afterStart(plain, xmp), TimeOrigin::Modified},
                {"none.jpg", afterStart(plain, jfif + icc), TimeOrigin::Modified}};
  for (const auto& photo : photos) {
    media_files::WriteAll(dir_.Path(photo.name), photo.bytes);
    SetFileTimes(dir_.Path(photo.name), kModified);
    ExpectTime(ReadFileTime(dir_.Path(photo.name), TimeSource::Taken), photo.origin,
               photo.origin == TimeOrigin::Taken ? kTaken : kModifiedInChina, photo.name);
  }
}

TEST_F(FileTimeTest, TheDigitizedTimeStandsInForAnOriginalTimeThatIsMissingOrBlank) {
  const struct {
    const char* name;
    ExifDates dates;
  } photos[] = {{"missing.jpg", {nullptr, "2024:05:01 10:20:30"}},
                {"blank.jpg", {"    :  :     :  :  ", "2024:05:01 10:20:30"}},
                {"zero.png", {"0000:00:00 00:00:00", "2024:05:01 10:20:30"}},
                {"raw.cr3", {nullptr, "2024:05:01 10:20:30"}}};
  for (const auto& photo : photos) {
    const PhotoKind kind = photo.name == std::string("zero.png")  ? PhotoKind::Png
                           : photo.name == std::string("raw.cr3") ? PhotoKind::Cr3
                                                                  : PhotoKind::Jpeg;
    const std::string path = MakePhoto(dir_, photo.name, kind, photo.dates);
    ExpectTime(ReadFileTime(path, TimeSource::Taken), TimeOrigin::Taken, kTaken, photo.name);
  }
}

TEST_F(FileTimeTest, VideosGiveTheCreationTimeOfTheirMovieHeaderInLocalTime) {
  // The fixtures were made at 2021-06-15 08:30:45 UTC.
  const struct {
    const char* zone;
    ClockTime local;
  } zones[] = {
      {"CST-8", {2021, 6, 15, 16, 30, 45}}, {"UTC0", {2021, 6, 15, 8, 30, 45}}, {"HST10", {2021, 6, 14, 22, 30, 45}}};
  for (const char* name : {"video.mp4", "video.mov", "video.3gp", "video.m4v"}) {
    const std::string path = CopyMedia(dir_, name, name);
    for (const auto& zone : zones) {
      const PinnedTimeZone pinned(zone.zone);
      ExpectTime(ReadFileTime(path, TimeSource::Taken), TimeOrigin::Taken, zone.local,
                 std::string(name) + " in " + zone.zone);
    }
  }
}

TEST_F(FileTimeTest, FilesWithoutATakenTimeGiveTheirModificationTime) {
  std::vector<std::string> paths = {
      MakePhoto(dir_, "plain.jpg", PhotoKind::Jpeg), MakePhoto(dir_, "plain.png", PhotoKind::Png),
      MakePhoto(dir_, "impossible.jpg", PhotoKind::Jpeg, {"2024:02:30 10:20:30"}),
      CopyMedia(dir_, "undated.mp4", "undated.mp4"), dir_.Touch("notes.txt", "text"), dir_.Touch("README", "text"),
      // A photo's bytes under a name that is no photo's are not looked into.
      MakePhoto(dir_, "photo.bin", PhotoKind::Jpeg, kTakenDates)};
  for (const std::string& path : paths) {
    SetFileTimes(path, kModified);
    ExpectTime(ReadFileTime(path, TimeSource::Taken), TimeOrigin::Modified, kModifiedInChina, path);
  }
  // Chosen so, the modification time counts even where a taken time is written.
  const std::string taken = MakePhoto(dir_, "taken.jpg", PhotoKind::Jpeg, kTakenDates);
  const std::string video = CopyMedia(dir_, "video.mp4", "video.mp4");
  for (const std::string& path : {taken, video}) {
    SetFileTimes(path, kModified);
    ExpectTime(ReadFileTime(path, TimeSource::Modified), TimeOrigin::Modified, kModifiedInChina, path);
  }
}

TEST_F(FileTimeTest, FilesThatCannotBeReadGiveNoTime) {
  // Photos and videos that their readers cannot make sense of: their
  // modification time would pass for a taken time.
  for (const std::string& path : {dir_.Touch("corrupt.jpg", "\xFF\xD8\xFF\xE1\xFF\xFF garbage instead of Exif"),
                                  dir_.Touch("text.jpg", "not a picture at all"), dir_.Touch("empty.heic"),
                                  dir_.Touch("corrupt.mp4", "no movie in here, only some text that goes on")}) {
    ExpectTime(ReadFileTime(path, TimeSource::Taken), TimeOrigin::Unreadable, {}, path);
    EXPECT_EQ(ReadFileTime(path, TimeSource::Modified).Origin, TimeOrigin::Modified) << path;
  }
  // No file at all. A link to a photo is read as the photo; one that leads
  // nowhere is not.
  std::filesystem::create_symlink(dir_.Path("missing.jpg"), dir_.Path("dangling.jpg"));
  for (const std::string& path : {dir_.Path("missing.jpg"), dir_.MakeFolder("folder.jpg"), dir_.Path("dangling.jpg")})
    for (const TimeSource source : {TimeSource::Taken, TimeSource::Modified})
      ExpectTime(ReadFileTime(path, source), TimeOrigin::Unreadable, {}, path);
  MakePhoto(dir_, "photo.jpg", PhotoKind::Jpeg, kTakenDates);
  std::filesystem::create_symlink(dir_.Path("photo.jpg"), dir_.Path("link.jpg"));
  ExpectTime(ReadFileTime(dir_.Path("link.jpg"), TimeSource::Taken), TimeOrigin::Taken, kTaken, "link");
}

// A FIFO would make a reader wait for a writer forever, and opening a device
// can act on it: neither is opened, under any name.
TEST_F(FileTimeTest, FifosAndDevicesAreNeverOpened) {
  ASSERT_EQ(::mkfifo(dir_.Path("pipe.jpg").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir_.Path("pipe.mp4").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir_.Path("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir_.Path("zero.jpg"));
  int opens = 0;
  const ScopedHook count([&](fs::Call call, const std::string&) {
    if (call == fs::Call::Open) ++opens;
    return 0;
  });
  for (const char* name : {"pipe.jpg", "pipe.mp4", "pipe", "zero.jpg"})
    for (const TimeSource source : {TimeSource::Taken, TimeSource::Modified})
      ExpectTime(ReadFileTime(dir_.Path(name), source), TimeOrigin::Unreadable, {}, name);
  EXPECT_EQ(opens, 0);
}

TEST_F(FileTimeTest, ReadingChangesNothingAboutTheFile) {
  constexpr std::int64_t kLongAgo = 978307200;  // 2001, before the modification: a plain read would move it
  const std::string photo = MakePhoto(dir_, "photo.jpg", PhotoKind::Jpeg, kTakenDates);
  const std::string video = CopyMedia(dir_, "video.mp4", "video.mp4");
  for (const std::string& path : {photo, video}) {
    const std::string bytes = media_files::ReadAll(path);
    SetFileTimes(path, kModified, kLongAgo);
    EXPECT_EQ(ReadFileTime(path, TimeSource::Taken).Origin, TimeOrigin::Taken);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, kLongAgo) << path;
    EXPECT_EQ(st.st_mtim.tv_sec, kModified) << path;
    EXPECT_EQ(media_files::ReadAll(path), bytes) << path;
  }
}

// Only a file's owner may open it without updating its access time; another
// user's file is read all the same.
TEST_F(FileTimeTest, AFileTheSystemWillNotOpenUntouchedIsReadAllTheSame) {
  const std::string path = MakePhoto(dir_, "theirs.jpg", PhotoKind::Jpeg, kTakenDates);
  int opens = 0;
  const ScopedHook notOwner([&](fs::Call call, const std::string& at) {
    return call == fs::Call::Open && at == path && ++opens == 1 ? EPERM : 0;
  });
  ExpectTime(ReadFileTime(path, TimeSource::Taken), TimeOrigin::Taken, kTaken, path);
  EXPECT_EQ(opens, 2);
}

TEST_F(FileTimeTest, AFailedReadOrOpenMakesTheFileUnreadable) {
  const std::string photo = MakePhoto(dir_, "photo.jpg", PhotoKind::Jpeg, kTakenDates);
  const std::string video = CopyMedia(dir_, "video.mov", "video.mov");
  for (const fs::Call call : {fs::Call::Read, fs::Call::Open}) {
    const ScopedFault photoFault(call, "photo.jpg", call == fs::Call::Read ? EIO : EACCES);
    const ScopedFault videoFault(call, "video.mov", call == fs::Call::Read ? EIO : EACCES);
    EXPECT_EQ(ReadFileTime(photo, TimeSource::Taken).Origin, TimeOrigin::Unreadable);
    EXPECT_EQ(ReadFileTime(video, TimeSource::Taken).Origin, TimeOrigin::Unreadable);
  }
}

// Cameras write the movie header after the movie data, which may be many
// gigabytes: the reader skips the data instead of reading through it.
TEST_F(FileTimeTest, AVideoIsReadWithoutItsMovieData) {
  const std::string path = dir_.Path("long.mp4");
  WriteWithLongerMovieData(path, media_files::ReadAll(std::string(QUENLO_MEDIA_FIXTURES) + "/video.mp4"), 16 << 20);
  ASSERT_GT(std::filesystem::file_size(path), 16u << 20);
  int reads = 0;
  const ScopedHook count([&](fs::Call call, const std::string&) {
    if (call == fs::Call::Read) ++reads;
    return 0;
  });
  ExpectTime(ReadFileTime(path, TimeSource::Taken), TimeOrigin::Taken, {2021, 6, 15, 16, 30, 45}, path);
  EXPECT_LT(reads, 16);  // reading through the data would take 256 reads of 64 KiB
}

// Movie files put together box by box, in the layouts that cameras, phones
// and older QuickTime write, and damaged ones.
TEST_F(FileTimeTest, TheMovieHeaderIsFoundInEveryLayoutAndDamageMakesTheFileUnreadable) {
  using media_files::Be32, media_files::Box;
  constexpr std::uint32_t kCreated = 3706590645;  // 2021-06-15 08:30:45 UTC, in seconds since 1904
  const std::string ftyp = Box("ftyp", "isom" + Be32(512) + "isomiso2mp41");
  const auto header = [](int version, std::uint64_t created) {
    std::string body = std::string(1, char(version)) + std::string(3, '\0');
    body +=
        version == 1 ? Be32(std::uint32_t(created >> 32)) + Be32(std::uint32_t(created)) : Be32(std::uint32_t(created));
    return Box("mvhd", body + std::string(96, '\0'));
  };
  const std::string movie = Box("moov", header(0, kCreated) + Box("trak", std::string(40, 't')));
  const std::string data = Box("mdat", std::string(300, 'd'));
  std::string bigData = Be32(1) + "mdat" + Be32(0) + Be32(16 + 300) + std::string(300, 'd');
  std::string manyBoxes;
  for (int i = 0; i < 5000; ++i) manyBoxes += Box("free", "");
  const struct {
    const char* name;
    std::string bytes;
    TimeOrigin origin;
  } movies[] = {
      {"header-first.mp4", ftyp + movie + data, TimeOrigin::Taken},
      {"header-last.mp4", ftyp + data + movie, TimeOrigin::Taken},
      {"64-bit-time.mov", Box("ftyp", "qt  " + Be32(0) + "qt  ") + Box("moov", header(1, kCreated)), TimeOrigin::Taken},
      {"no-ftyp.mov", Box("wide", "") + data + movie, TimeOrigin::Taken},
      {"64-bit-size.mp4", ftyp + bigData + movie, TimeOrigin::Taken},
      {"64-bit-movie-size.mp4",
       ftyp + Be32(1) + "moov" + Be32(0) + Be32(16 + header(0, kCreated).size()) + header(0, kCreated),
       TimeOrigin::Taken},
      {"movie-to-the-end.mp4", ftyp + data + Be32(0) + movie.substr(4), TimeOrigin::Taken},
      {"tracks-first.3gp", ftyp + Box("moov", Box("trak", "x") + header(0, kCreated)), TimeOrigin::Taken},
      {"time-unknown.mp4", ftyp + Box("moov", header(0, 0)), TimeOrigin::Modified},
      {"no-header.mp4", ftyp + Box("moov", Box("trak", "x")), TimeOrigin::Unreadable},
      {"no-movie.mp4", ftyp + data, TimeOrigin::Unreadable},
      {"cut-short.mp4", (ftyp + movie).substr(0, ftyp.size() + movie.size() - 10), TimeOrigin::Unreadable},
      {"size-too-small.mp4", ftyp + Be32(4) + "free" + movie, TimeOrigin::Unreadable},
      {"size-past-the-end.mp4", ftyp + Be32(1) + "mdat" + Be32(1) + Be32(0) + movie, TimeOrigin::Unreadable},
      {"no-box-type.mp4", ftyp + Be32(8) + std::string("\0\x01\x02\x03", 4) + movie, TimeOrigin::Unreadable},
      {"header-version-2.mp4", ftyp + Box("moov", header(2, kCreated)), TimeOrigin::Unreadable},
      {"header-cut.mp4", ftyp + Box("moov", Box("mvhd", std::string("\0\0\0\0\x01", 5))), TimeOrigin::Unreadable},
      {"many-boxes.mp4", ftyp + manyBoxes + movie, TimeOrigin::Unreadable},
  };
  const ClockTime created{2021, 6, 15, 16, 30, 45};
  for (const auto& m : movies) {
    const std::string path = dir_.Path(m.name);
    media_files::WriteAll(path, m.bytes);
    SetFileTimes(path, kModified);
    int reads = 0;
    const ScopedHook count([&](fs::Call call, const std::string&) {
      if (call == fs::Call::Read) ++reads;
      return 0;
    });
    ExpectTime(ReadFileTime(path, TimeSource::Taken), m.origin,
               m.origin == TimeOrigin::Taken ? created : kModifiedInChina, m.name);
    EXPECT_LE(reads, 1100) << m.name;  // a damaged file is given up on, not read box by box to its end
  }
}

TEST(ClockTimeTest, MetadataTimesAreReadAsWrittenAndImpossibleOnesRefused) {
  const struct {
    const char* text;
    std::optional<ClockTime> time;
  } cases[] = {{"2024:05:01 10:20:30", ClockTime{2024, 5, 1, 10, 20, 30}},
               {"2024-05-01T10:20:30", ClockTime{2024, 5, 1, 10, 20, 30}},
               {"2024/05/01 00:00:00", ClockTime{2024, 5, 1, 0, 0, 0}},
               {"2024:05:01 10:20:30.123+08:00", ClockTime{2024, 5, 1, 10, 20, 30}},
               {"2024:02:29 23:59:59", ClockTime{2024, 2, 29, 23, 59, 59}},
               {"2023:02:29 10:20:30", std::nullopt},
               {"0000:00:00 00:00:00", std::nullopt},
               {"    :  :     :  :  ", std::nullopt},
               {"2024:13:01 10:20:30", std::nullopt},
               {"2024:05:01 24:00:00", std::nullopt},
               {"2024:05:01 10:60:30", std::nullopt},
               {"2024:05-01 10:20:30", std::nullopt},
               {"2024:05:01 10:20", std::nullopt},
               {"202a:05:01 10:20:30", std::nullopt},
               {"20 4:05:01 10:20:30", std::nullopt},
               {"2024:05:01 1a:20:30", std::nullopt},
               {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseClockTime(c.text), c.time) << c.text;
}

TEST(ClockTimeTest, MomentsBecomeLocalTimeAcrossTheTurnOfTheYear) {
  const PinnedTimeZone china("CST-8");
  EXPECT_EQ(LocalClockTime(kModified), kModifiedInChina);
  EXPECT_EQ(LocalClockTime(1640980800), (ClockTime{2022, 1, 1, 4, 0, 0}));  // 2021-12-31 20:00 UTC
}

TEST(TimeInNameTest, TheTimesPhonesAndProgramsWriteInNamesAreRead) {
  const PinnedTimeZone china("CST-8");
  const ClockTime afternoon{2024, 5, 1, 14, 30, 12};
  const ClockTime screenshot{2024, 5, 1, 15, 0, 22};
  const struct {
    const char* name;
    std::optional<ClockTime> time;
  } cases[] = {
      {"mmexport1714545012345", afternoon},  // milliseconds since 1970, shown in local time
      {"wx_camera_1714545012345", afternoon},
      {"Screenshot_2024-05-01-15-00-22-123_com.tencent.mm", screenshot},
      {"截屏2024-05-01 15.00.22", screenshot},
      {"Screenshot 2024-05-01 150022", screenshot},
      {"IMG_20240501_143012", afternoon},
      {"VID_20240501_143012", afternoon},
      {"PXL_20240501_143012345", afternoon},
      {"微信图片_20240501143012", afternoon},
      {"2024-05-01T14:30:12 会议", afternoon},
      {"IMG_20240501_143012_1", afternoon},
      // Near misses: no time of day, no date, an impossible one, digits
      // running on, a number too short or too long for milliseconds.
      {"IMG_1234", std::nullopt},
      {"20241301_250000", std::nullopt},
      {"IMG_20240230_143012", std::nullopt},
      {"IMG_20240501", std::nullopt},
      {"2024-05-01", std::nullopt},
      {"120240501_143012", std::nullopt},
      {"IMG_20240501_1430121", std::nullopt},
      {"2024-05-01143012", std::nullopt},
      {"mmexport171454501234", std::nullopt},
      {"mmexport17145450123456", std::nullopt},
      {"13912345678", std::nullopt},
      {"Report_20240501_1200", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeInName(c.name), c.time) << c.name;
}

// Without a time taken, a file is named by the time in its name, else its
// modification time; or by its modification time only; or keeps its name.
TEST_F(FileTimeTest, FilesWithoutATakenTimeGetWhatTheFallbackSays) {
  const std::string named = MakePhoto(dir_, "IMG_20240501_143012.jpg", PhotoKind::Jpeg);
  const std::string plain = dir_.Touch("mmexport1714545012345.txt", "text");
  const std::string other = dir_.Touch("notes.txt", "text");
  std::string folder = dir_.MakeFolder("Screenshot 2024-05-01 150022");
  folder.pop_back();  // as the list gives a folder's path
  const std::string taken = MakePhoto(dir_, "IMG_20200101_000000.jpg", PhotoKind::Jpeg, kTakenDates);
  for (const std::string& path : {named, plain, other, folder, taken}) SetFileTimes(path, kModified);
  const ClockTime afternoon{2024, 5, 1, 14, 30, 12};
  const struct {
    TakenFallback fallback;
    TimeOrigin named, plain, other, folder;
  } cases[] = {
      {TakenFallback::NameThenModified, TimeOrigin::Name, TimeOrigin::Name, TimeOrigin::Modified, TimeOrigin::Name},
      {TakenFallback::Modified, TimeOrigin::Modified, TimeOrigin::Modified, TimeOrigin::Modified, TimeOrigin::Modified},
      {TakenFallback::Keep, TimeOrigin::Kept, TimeOrigin::Kept, TimeOrigin::Kept, TimeOrigin::Kept},
  };
  const auto timeOf = [&](TimeOrigin origin, const ClockTime& fromName) {
    return origin == TimeOrigin::Name ? fromName : kModifiedInChina;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fallback));
    ExpectTime(ReadFileTime(named, TimeSource::Taken, c.fallback), c.named, timeOf(c.named, afternoon), named);
    ExpectTime(ReadFileTime(plain, TimeSource::Taken, c.fallback), c.plain, timeOf(c.plain, afternoon), plain);
    ExpectTime(ReadFileTime(other, TimeSource::Taken, c.fallback), c.other, kModifiedInChina, other);
    ExpectTime(ReadFolderTime(folder, TimeSource::Taken, c.fallback), c.folder,
               timeOf(c.folder, {2024, 5, 1, 15, 0, 22}), folder);
    // A time taken comes first; the modification time, when chosen, alone.
    ExpectTime(ReadFileTime(taken, TimeSource::Taken, c.fallback), TimeOrigin::Taken, kTaken, taken);
    ExpectTime(ReadFileTime(named, TimeSource::Modified, c.fallback), TimeOrigin::Modified, kModifiedInChina, named);
    // A file that is not there stays unreadable, whatever the choice.
    ExpectTime(ReadFileTime(dir_.Path("IMG_20240501_143012.png"), TimeSource::Taken, c.fallback),
               TimeOrigin::Unreadable, {}, "missing");
  }
}

// Hostile photos: each is given up on after a few reads of its first bytes,
// instead of being walked to its end (or, for the nested boxes, handed to a
// reader that would descend through all of them).
TEST_F(FileTimeTest, HostilePhotosAreGivenUpOnAfterAFewReads) {
  using media_files::Be32;
  // 100,000 meta boxes, each inside the one before.
  constexpr int kNested = 100000;
  std::string nested = Be32(24) + "ftypheic" + Be32(0) + "mif1heic";
  for (int level = kNested; level > 0; --level)
    nested += Be32(12 * static_cast<std::uint32_t>(level)) + "meta" + Be32(0);
  std::string segments = "\xFF\xD8";
  for (int i = 0; i < 262144; ++i) segments += std::string("\xFF\xE0\x00\x02", 4);  // a megabyte of empty segments
  media_files::WriteAll(dir_.Path("nested.heic"), nested);
  media_files::WriteAll(dir_.Path("segments.jpg"), segments);
  media_files::WriteAll(dir_.Path("zeros.jpg"), "\xFF\xD8");
  std::filesystem::resize_file(dir_.Path("zeros.jpg"), 4ull << 30);  // a hole: 4 GiB of zeros that take no disk
  const struct {
    const char* name;
    TimeOrigin origin;
  } photos[] = {{"nested.heic", TimeOrigin::Modified},   // no item table among the meta box's own boxes
                {"segments.jpg", TimeOrigin::Modified},  // no Exif among the first segments
                {"zeros.jpg", TimeOrigin::Unreadable}};  // no segment after the start of the image
  for (const auto& photo : photos) {
    const std::string path = dir_.Path(photo.name);
    SetFileTimes(path, kModified);
    int reads = 0;
    const ScopedHook count([&](fs::Call call, const std::string&) {
      if (call == fs::Call::Read) ++reads;
      return 0;
    });
    ExpectTime(ReadFileTime(path, TimeSource::Taken), photo.origin, kModifiedInChina, photo.name);
    EXPECT_LE(reads, 8) << photo.name;
  }
}

}  // namespace

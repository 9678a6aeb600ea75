// Music tags read by TagLib through a file this program opened.
#include "core/media/MusicTags.h"

#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tiostream.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "core/chinese/GarbledText.h"
#include "core/fs/File.h"
#include "core/list/RenameList.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

constexpr std::string_view kTaggedKinds[] = {"mp3", "mp2", "flac", "ogg", "oga", "opus", "spx", "m4a",  "m4b", "mp4",
                                             "ape", "wv",  "mpc",  "wma", "asf", "wav",  "aif", "aiff", "tta"};

// The open file as TagLib reads it: read-only, in windows of the file so
// that TagLib's many small reads cost few system calls, and never more than
// readLimit bytes in all. A corrupt length asks for no more than the file
// holds, so it cannot make TagLib take more memory than that.
class LookingStream final : public TagLib::IOStream {
 public:
  LookingStream(fs::File& file, std::size_t readLimit)
      : file_(file), size_(file.Size()), left_(static_cast<long long>(readLimit)) {}

  TagLib::FileName name() const override { return file_.Path().c_str(); }
  bool readOnly() const override { return true; }
  bool isOpen() const override { return true; }
  long tell() const override { return static_cast<long>(pos_); }
  long length() override { return static_cast<long>(size_); }

  void seek(long offset, Position from) override {
    const long long base = from == Beginning ? 0 : from == Current ? pos_ : size_;
    pos_ = std::max(0LL, base + offset);
  }

  TagLib::ByteVector readBlock(unsigned long length) override {
    const long long wanted = std::min<long long>(static_cast<long long>(length), size_ - std::min(pos_, size_));
    if (wanted <= 0) return {};
    TagLib::ByteVector block(static_cast<unsigned int>(wanted), '\0');
    const std::size_t got = Read(block.data(), static_cast<std::size_t>(wanted));
    if (got < static_cast<std::size_t>(wanted)) block.resize(static_cast<unsigned int>(got));
    return block;
  }

  // Never called: nothing is saved.
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  void truncate(long) override {}

 private:
  static constexpr std::size_t kWindow = 16 * 1024;

  // Copies up to size bytes from pos_ on into out; fewer at the end of the
  // file, on a read error, or past the read limit.
  std::size_t Read(char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      if (pos_ < windowStart_ || pos_ >= windowStart_ + static_cast<long long>(window_.size())) {
        if (size - done >= kWindow) {  // a large block goes straight where it is wanted
          const std::size_t got = ReadFile(pos_, out + done, size - done);
          done += got;
          pos_ += static_cast<long long>(got);
          break;
        }
        window_.resize(kWindow);
        windowStart_ = pos_;
        window_.resize(ReadFile(pos_, window_.data(), kWindow));
        if (window_.empty()) break;
      }
      const auto offset = static_cast<std::size_t>(pos_ - windowStart_);
      const std::size_t n = std::min(size - done, window_.size() - offset);
      std::memcpy(out + done, window_.data() + offset, n);
      done += n;
      pos_ += static_cast<long long>(n);
    }
    return done;
  }

  std::size_t ReadFile(long long at, char* out, std::size_t size) {
    size = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(size), left_));
    std::size_t got = 0;
    if (size == 0 || file_.ReadAt(at, out, size, got) != 0) return 0;
    left_ -= static_cast<long long>(got);
    return got;
  }

  fs::File& file_;
  const long long size_;
  long long left_;  // bytes that may still be read
  long long pos_ = 0;
  long long windowStart_ = 0;
  std::vector<char> window_;
};

// How the reading on this thread decodes text declared Latin-1.
struct Latin1Reading {
  TagEncoding encoding = TagEncoding::Latin1;
  GarbledNameRepair* decoder = nullptr;  // for GBK or Big5
};
thread_local Latin1Reading currentReading;

TagLib::String ReadLatin1(const TagLib::ByteVector& data) {
  std::string_view bytes(data.data(), data.size());
  bytes = bytes.substr(0, bytes.find('\0'));  // ID3v1 pads its fields with NULs
  const Latin1Reading& reading = currentReading;
  const std::string text = reading.decoder
                               ? reading.decoder->ReadDeclaredLatin1(bytes, reading.encoding != TagEncoding::Auto)
                               : Windows1252Text(bytes);
  return TagLib::String(text, TagLib::String::UTF8);
}

struct Id3v1Text final : TagLib::ID3v1::StringHandler {
  TagLib::String parse(const TagLib::ByteVector& data) const override { return ReadLatin1(data); }
};
struct Id3v2Text final : TagLib::ID3v2::Latin1StringHandler {
  TagLib::String parse(const TagLib::ByteVector& data) const override { return ReadLatin1(data); }
};
// TagLib's complaints about odd files go nowhere: such a file lacks its tags.
struct Silence final : TagLib::DebugListener {
  void printMessage(const TagLib::String&) override {}
};

void PrepareTagLib() {
  static std::once_flag once;
  std::call_once(once, [] {
    static Id3v1Text id3v1;
    static Id3v2Text id3v2;
    static Silence silence;
    TagLib::ID3v1::Tag::setStringHandler(&id3v1);
    TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
    TagLib::setDebugListener(&silence);
  });
}

// The decoder of this thread for a Chinese code page, opened once.
GarbledNameRepair* DecoderFor(TagEncoding encoding) {
  if (encoding == TagEncoding::Latin1) return nullptr;
  const bool big5 = encoding == TagEncoding::Big5;
  thread_local std::unique_ptr<GarbledNameRepair> decoders[2];
  std::unique_ptr<GarbledNameRepair>& decoder = decoders[big5];
  if (!decoder)
    decoder = std::make_unique<GarbledNameRepair>(big5 ? SourceEncoding::Big5 : SourceEncoding::Gbk, false, false);
  return decoder.get();
}

// Sets how this thread reads Latin-1 text while it lives.
class ReadingLatin1As {
 public:
  explicit ReadingLatin1As(TagEncoding encoding) : saved_(currentReading) {
    currentReading = {encoding, DecoderFor(encoding)};
  }
  ~ReadingLatin1As() { currentReading = saved_; }
  ReadingLatin1As(const ReadingLatin1As&) = delete;
  ReadingLatin1As& operator=(const ReadingLatin1As&) = delete;

 private:
  const Latin1Reading saved_;
};

// The number a text starts with, without leading zeros; empty for none or 0.
std::string LeadingNumber(std::string_view text) {
  text = Trim(text);
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  text = text.substr(0, digits);
  while (!text.empty() && text.front() == '0') text.remove_prefix(1);
  return std::string(text.substr(0, 9));  // no track, disc or year has more digits
}

std::string Joined(const TagLib::StringList& values) {
  std::string text;
  for (const TagLib::String& value : values) {
    const std::string part(Trim(value.to8Bit(true)));
    if (part.empty()) continue;
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

std::string NumberText(unsigned number) { return number == 0 ? std::string() : std::to_string(number); }

MusicTags TagsOf(TagLib::FileRef& ref) {
  const TagLib::PropertyMap properties = ref.file()->properties();
  const auto value = [&](const char* key) {
    const auto found = properties.find(key);
    return found == properties.end() ? std::string() : Joined(found->second);
  };
  std::array<std::string, kTagFieldCount> fields;
  const auto set = [&](TagField field, std::string text) { fields[static_cast<std::size_t>(field)] = std::move(text); };
  set(TagField::Artist, value("ARTIST"));
  set(TagField::Title, value("TITLE"));
  set(TagField::Album, value("ALBUM"));
  set(TagField::AlbumArtist, value("ALBUMARTIST"));
  set(TagField::Track, LeadingNumber(value("TRACKNUMBER")));
  set(TagField::Disc, LeadingNumber(value("DISCNUMBER")));
  set(TagField::Year, LeadingNumber(value("DATE")));
  set(TagField::Genre, value("GENRE"));
  // The properties are those of the file's first tag; the fields that tag
  // lacks may be in another (an MP3's ID3v1 behind its ID3v2), which the
  // file's combined tag reads.
  if (const TagLib::Tag* tag = ref.tag()) {
    const auto fill = [&](TagField field, const auto& read) {
      std::string& text = fields[static_cast<std::size_t>(field)];
      if (text.empty()) text = read();
    };
    fill(TagField::Artist, [&] { return std::string(Trim(tag->artist().to8Bit(true))); });
    fill(TagField::Title, [&] { return std::string(Trim(tag->title().to8Bit(true))); });
    fill(TagField::Album, [&] { return std::string(Trim(tag->album().to8Bit(true))); });
    fill(TagField::Genre, [&] { return std::string(Trim(tag->genre().to8Bit(true))); });
    fill(TagField::Track, [&] { return NumberText(tag->track()); });
    fill(TagField::Year, [&] { return NumberText(tag->year()); });
  }
  return MusicTags(fields);
}

}  // namespace

MusicTags::MusicTags(const std::array<std::string, kTagFieldCount>& fields) {
  for (std::size_t i = 0; i < kTagFieldCount; ++i) {
    std::string_view field = fields[i];
    if (field.size() > kMaxFieldBytes) {
      std::size_t cut = kMaxFieldBytes;
      while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
      field = field.substr(0, cut);
    }
    text_ += field;
    ends_[i] = static_cast<std::uint16_t>(text_.size());
  }
}

std::string_view MusicTags::Field(TagField field) const {
  const auto i = static_cast<std::size_t>(field);
  const std::size_t start = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(text_).substr(start, ends_[i] - start);
}

std::string MusicTags::Packed() const {
  std::string packed;
  for (const std::uint16_t end : ends_) {
    packed += static_cast<char>(end & 0xFF);
    packed += static_cast<char>(end >> 8);
  }
  return packed + text_;
}

std::optional<MusicTags> MusicTags::FromPacked(std::string_view packed) {
  if (packed.size() < 2 * kTagFieldCount) return std::nullopt;
  MusicTags tags;
  std::size_t last = 0;
  for (std::size_t i = 0; i < kTagFieldCount; ++i) {
    const std::size_t end = static_cast<unsigned char>(packed[2 * i]) |
                            static_cast<std::size_t>(static_cast<unsigned char>(packed[2 * i + 1])) << 8;
    if (end < last || end - last > kMaxFieldBytes) return std::nullopt;
    tags.ends_[i] = static_cast<std::uint16_t>(end);
    last = end;
  }
  tags.text_.assign(packed.substr(2 * kTagFieldCount));
  if (tags.text_.size() != last) return std::nullopt;
  return tags;
}

bool HasMusicTags(std::string_view ext) {
  if (!ext.starts_with('.') || ext.size() > 5) return false;
  std::string kind;
  for (const char c : ext.substr(1)) kind += AsciiLower(c);
  return std::find(std::begin(kTaggedKinds), std::end(kTaggedKinds), kind) != std::end(kTaggedKinds);
}

MusicTags ReadMusicTags(const std::string& path, TagEncoding encoding, std::size_t readLimit) {
  if (!HasMusicTags(SplitFilePath(FinalComponent(path)).Ext)) return {};
  PrepareTagLib();
  try {
    const ReadingLatin1As reading(encoding);
    fs::File file;
    if (file.OpenToLookInto(path) != 0) return {};
    LookingStream stream(file, readLimit);
    TagLib::FileRef ref(&stream, false);
    if (ref.isNull()) return {};
    return TagsOf(ref);
  } catch (const std::exception&) {
    // Out of memory, or a converter the system lacks: the file lacks its tags.
    return {};
  }
}

}  // namespace quenlo

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenlo {

// The fields of a music file's tags that names are made of.
enum class TagField : std::uint8_t { Artist, Title, Album, AlbumArtist, Track, Disc, Year, Genre };
inline constexpr std::size_t kTagFieldCount = 8;

// How text that a tag declares Latin-1 is read (ID3v1, and the ID3v2 frames
// declared Latin-1), as Chinese tagging tools stored GBK or Big5 there:
//   Auto:      as GBK where the bytes are GBK text that is not plausible
//              Western text, otherwise as Windows-1252;
//   Gbk, Big5: as that code page wherever the bytes are Chinese text of it;
//   Latin1:    always as Windows-1252, the superset of Latin-1 that Western
//              tools write.
enum class TagEncoding : std::uint8_t { Auto, Gbk, Big5, Latin1 };

// The tags of one file as UTF-8, each field empty where the file has none.
// Track, Disc and Year hold a decimal number without leading zeros ("3" of
// "3/12", "2019" of "2019-05-01"). Kept as one text, so that a million of
// them fit in memory.
class MusicTags {
 public:
  // A field longer than this is cut to it (at a character's start): no file
  // name can hold it anyway.
  static constexpr std::size_t kMaxFieldBytes = 1024;

  MusicTags() = default;
  explicit MusicTags(const std::array<std::string, kTagFieldCount>& fields);

  std::string_view Field(TagField field) const;
  bool Empty() const { return text_.empty(); }

  // The form that passes between processes, and back; nothing for bytes that
  // are not such a form.
  std::string Packed() const;
  static std::optional<MusicTags> FromPacked(std::string_view packed);

  friend bool operator==(const MusicTags&, const MusicTags&) = default;

 private:
  std::string text_;                                  // the fields one after the other
  std::array<std::uint16_t, kTagFieldCount> ends_{};  // where each field ends in text_
};

// Whether files with this extension ("." included, any letter case) are read
// for tags: MP3 (ID3v2, APE, ID3v1), FLAC and Ogg (Vorbis comments), M4A and
// MP4 (atoms), and the other kinds of TagLib that carry APE or RIFF tags.
bool HasMusicTags(std::string_view ext);

// The tags of the regular file at path, read by TagLib through this
// program's read-only file access without the audio properties, TagLib
// reading at most readLimit bytes of it. Empty for a file that is missing,
// no regular file, of a kind without tags, beyond the read limit where the
// tags are, or that TagLib cannot make sense of.
MusicTags ReadMusicTags(const std::string& path, TagEncoding encoding, std::size_t readLimit);

}  // namespace quenlo

#pragma once

// Music files for the tests and benchmarks that read tags: a few silent
// frames of their kind, tagged by TagLib (link it), except the ID3v1 tag,
// which is written byte for byte so that its text can be any code page's.

#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "support/TestDir.h"

// Text frames of an ID3v2 tag: frame id and text. The text is UTF-8, or for
// a tag in Latin-1 the very bytes the frame is to hold.
using Id3Frames = std::initializer_list<std::pair<const char*, std::string>>;
// Fields of other tags by TagLib's property names ("TITLE", "TRACKNUMBER"),
// in UTF-8.
using TagProperties = std::initializer_list<std::pair<const char*, std::string>>;

namespace music_files {

// Four frames of silent MPEG-1 Layer III, 128 kbit/s at 44.1 kHz.
inline std::string MpegFrames() {
  std::string frames;
  for (int i = 0; i < 4; ++i) frames += std::string("\xFF\xFB\x90\x44", 4) + std::string(413, '\0');
  return frames;
}

// A FLAC stream with its STREAMINFO (44.1 kHz, 2 channels, 16 bits) and no
// audio: TagLib adds the Vorbis comment.
inline std::string FlacStream() {
  std::string info(34, '\0');
  info[0] = 0x10, info[2] = 0x10;  // block sizes of 4096 samples
  info[10] = 0x0A, info[11] = static_cast<char>(0xC4), info[12] = 0x42, info[13] = static_cast<char>(0xF0);
  return "fLaC" + std::string("\x80\x00\x00\x22", 4) + info;
}

inline std::string Be32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}
inline std::string Box(const std::string& type, const std::string& body) {
  return Be32(static_cast<std::uint32_t>(8 + body.size())) + type + body;
}

// An M4A file with a movie header and no track: TagLib adds the metadata atoms.
inline std::string M4aContainer() {
  return Box("ftyp", "M4A " + Be32(0) + "M4A isom") + Box("moov", Box("mvhd", std::string(100, '\0')));
}

template <class TaggedFile>
void SetProperties(const std::string& path, TagProperties fields) {
  TaggedFile file(path.c_str(), false);
  TagLib::PropertyMap properties;
  for (const auto& [key, value] : fields) properties[key].append(TagLib::String(value, TagLib::String::UTF8));
  file.setProperties(properties);
  if (!file.save()) throw std::runtime_error("TagLib could not tag " + path);
}

// A field of an ID3v1 tag: the bytes, padded with NULs to its width.
inline std::string Padded(const std::string& bytes, std::size_t width) {
  if (bytes.size() > width) throw std::invalid_argument("ID3v1 field too long: " + bytes);
  return bytes + std::string(width - bytes.size(), '\0');
}

}  // namespace music_files

// An MP3 with an ID3v2 tag of version 3 or 4 whose text frames are all of
// one encoding.
inline std::string MakeId3v2Mp3(const TestDir& dir, const std::string& name, int version, TagLib::String::Type encoding,
                                Id3Frames frames) {
  const std::string path = dir.Touch(name, music_files::MpegFrames());
  TagLib::MPEG::File file(path.c_str(), false);
  TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
  for (const auto& [id, text] : frames) {
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, encoding);
    // Latin-1 text is given as bytes, which such a string keeps as they are.
    frame->setText(
        TagLib::String(text, encoding == TagLib::String::Latin1 ? TagLib::String::Latin1 : TagLib::String::UTF8));
    tag->addFrame(frame);
  }
  if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers,
                 version == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3))
    throw std::runtime_error("TagLib could not tag " + path);
  return path;
}

// An MP3 with a title and a cover picture of the given size, as players
// embed them.
inline std::string MakeMp3WithCover(const TestDir& dir, const std::string& name, const std::string& title,
                                    std::size_t pictureBytes) {
  const std::string path = MakeId3v2Mp3(dir, name, 3, TagLib::String::UTF16, {{"TIT2", title}});
  TagLib::MPEG::File file(path.c_str(), false);
  auto* cover = new TagLib::ID3v2::AttachedPictureFrame;
  cover->setMimeType("image/jpeg");
  cover->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
  cover->setPicture(TagLib::ByteVector(static_cast<unsigned int>(pictureBytes), '\xFF'));
  file.ID3v2Tag()->addFrame(cover);
  if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3))
    throw std::runtime_error("TagLib could not tag " + path);
  return path;
}

// An MP3 with only an ID3v1.1 tag; its texts are the bytes given.
inline std::string MakeId3v1Mp3(const TestDir& dir, const std::string& name, const std::string& title,
                                const std::string& artist, const std::string& album, const std::string& year,
                                unsigned char track) {
  using music_files::Padded;
  const std::string tag = "TAG" + Padded(title, 30) + Padded(artist, 30) + Padded(album, 30) + Padded(year, 4) +
                          std::string(28, '\0') + '\0' + static_cast<char>(track) + '\x0D';  // genre 13: Pop
  return dir.Touch(name, music_files::MpegFrames() + tag);
}

inline std::string MakeFlac(const TestDir& dir, const std::string& name, TagProperties fields) {
  const std::string path = dir.Touch(name, music_files::FlacStream());
  music_files::SetProperties<TagLib::FLAC::File>(path, fields);
  return path;
}

inline std::string MakeM4a(const TestDir& dir, const std::string& name, TagProperties fields) {
  const std::string path = dir.Touch(name, music_files::M4aContainer());
  music_files::SetProperties<TagLib::MP4::File>(path, fields);
  return path;
}

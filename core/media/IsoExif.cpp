// The Exif of ISO media photos, found by their boxes. A HEIF file (HEIC,
// AVIF) lists its items in the meta box: iinf gives each item's type, iloc
// where its bytes lie (extents in the file, or in the meta box's idat), and
// the item of type "Exif" starts with the offset of the TIFF header in it. A
// Canon CR3 keeps its Exif directory in the CMT2 box of Canon's uuid box in
// the movie box. Only these boxes are read, at their places, and each of
// them only up to a size no real file comes near.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/media/ExifSearch.h"
#include "core/media/IsoBoxes.h"

namespace quenlo {

namespace {

using iso::BigEndian;
using iso::Box;
using iso::Found;

// The item tables of phones' photos take a few kilobytes, their Exif some
// tens: a megabyte is room enough for either.
constexpr long long kMaxTable = 1 << 20;
constexpr long long kMaxExif = 1 << 20;
// Canon's uuid box is among the first few of the movie box.
constexpr int kMostUuidBoxes = 16;

ExifSearch SearchOf(Found found) {
  switch (found) {
    case Found::Yes: return ExifSearch::Found;
    case Found::No: return ExifSearch::Absent;
    case Found::Damaged: return ExifSearch::Damaged;
    case Found::ReadFailed: break;
  }
  return ExifSearch::ReadFailed;
}

// Reads the fields of a table held in memory, front to back; a field past its
// end leaves the reader failed and reading zeros.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}
  // A big-endian number of size bytes: 0, 2, 4 or 8.
  std::uint64_t Number(int size) {
    if (!Has(static_cast<std::size_t>(size))) return 0;
    const std::uint64_t value = BigEndian(bytes_, at_, size);
    at_ += static_cast<std::size_t>(size);
    return value;
  }
  std::string_view Text(std::size_t size) {
    if (!Has(size)) return {};
    const std::string_view text = bytes_.substr(at_, size);
    at_ += size;
    return text;
  }
  void Skip(std::size_t size) { Text(size); }
  bool Failed() const { return failed_; }
  bool AtEnd() const { return failed_ || at_ >= bytes_.size(); }
  std::size_t At() const { return at_; }

 private:
  bool Has(std::size_t size) {
    failed_ = failed_ || size > bytes_.size() - std::min(at_, bytes_.size());
    return !failed_;
  }
  std::string_view bytes_;
  std::size_t at_;
  bool failed_ = false;
};

// The id of the item of type "Exif" in the item information box.
std::optional<std::uint32_t> ExifItemId(std::string_view iinf) {
  FieldReader fields(iinf);
  const auto version = fields.Number(1);
  fields.Skip(3);
  fields.Number(version == 0 ? 2 : 4);  // the entry count, which the boxes themselves tell
  while (!fields.AtEnd()) {
    const auto size = static_cast<std::size_t>(fields.Number(4));
    const std::string_view type = fields.Text(4);
    if (fields.Failed() || size < 8) return std::nullopt;
    FieldReader entry(fields.Text(size - 8));
    if (fields.Failed()) return std::nullopt;
    if (type != "infe") continue;
    const auto entryVersion = entry.Number(1);
    entry.Skip(3);
    if (entryVersion < 2) continue;  // item types came with version 2
    const auto id = static_cast<std::uint32_t>(entry.Number(entryVersion == 2 ? 2 : 4));
    entry.Skip(2);  // protection index
    if (entry.Text(4) == "Exif" && !entry.Failed()) return id;
  }
  return std::nullopt;
}

// Where one stretch of an item's bytes lies.
struct Extent {
  int method = 0;  // 0: in the file; 1: in the idat box
  std::uint64_t offset = 0, length = 0;
};

// The extents of the item with the given id in the item location box;
// nothing when the box does not hold it or cannot be read.
std::optional<std::vector<Extent>> ItemExtents(std::string_view iloc, std::uint32_t item) {
  FieldReader fields(iloc);
  const auto version = fields.Number(1);
  fields.Skip(3);
  const auto sizes = fields.Number(1), moreSizes = fields.Number(1);
  const int offsetSize = static_cast<int>(sizes >> 4), lengthSize = static_cast<int>(sizes & 15),
            baseSize = static_cast<int>(moreSizes >> 4),
            indexSize = version == 1 || version == 2 ? static_cast<int>(moreSizes & 15) : 0;
  for (const int size : {offsetSize, lengthSize, baseSize, indexSize})
    if (size != 0 && size != 4 && size != 8) return std::nullopt;
  if (version > 2) return std::nullopt;
  const int idSize = version < 2 ? 2 : 4;
  for (auto items = fields.Number(version < 2 ? 2 : 4); items > 0 && !fields.Failed(); --items) {
    const auto id = fields.Number(idSize);
    const int method = version == 0 ? 0 : static_cast<int>(fields.Number(2) & 15);
    fields.Skip(2);  // data reference: the file itself
    const std::uint64_t base = fields.Number(baseSize);
    std::vector<Extent> extents;
    for (auto count = fields.Number(2); count > 0 && !fields.Failed(); --count) {
      fields.Skip(static_cast<std::size_t>(indexSize));
      const std::uint64_t offset = fields.Number(offsetSize), length = fields.Number(lengthSize);
      extents.push_back({method, base + offset, length});
    }
    if (!fields.Failed() && id == item) return extents;
  }
  return std::nullopt;
}

// Reads the extents of an item, each within the range that holds it: the file
// for method 0, the idat box for method 1. A length of 0 runs to the range's
// end.
ExifSearch ReadExtents(fs::File& file, const std::vector<Extent>& extents, const Box& whole, const Box& idat,
                       std::string& item) {
  item.clear();
  for (const Extent& extent : extents) {
    const Box& range = extent.method == 0 ? whole : idat;
    if (extent.method > 1 || range.end <= range.body) return ExifSearch::Damaged;
    const auto room = static_cast<std::uint64_t>(range.end - range.body);
    if (extent.offset >= room) return ExifSearch::Damaged;
    const std::uint64_t length = extent.length == 0 ? room - extent.offset : extent.length;
    if (length > room - extent.offset || length + item.size() > kMaxExif) return ExifSearch::Damaged;
    const std::size_t start = item.size();
    item.resize(start + length);
    std::size_t got = 0;
    if (file.ReadAt(range.body + static_cast<long long>(extent.offset), item.data() + start, length, got) != 0)
      return ExifSearch::ReadFailed;
    if (got != length) return ExifSearch::Damaged;
  }
  return ExifSearch::Found;
}

bool IsTiff(std::string_view bytes) {
  return bytes.starts_with(std::string_view("II*\0", 4)) || bytes.starts_with(std::string_view("MM\0*", 4));
}

ExifSearch FindHeifExif(fs::File& file, std::string& tiff) {
  Box meta, iinf, iloc, idat;
  if (const Found found = iso::FindBox(file, 0, file.Size(), "meta", meta); found != Found::Yes) return SearchOf(found);
  const long long children = meta.body + 4;  // after the version and flags
  if (children > meta.end) return ExifSearch::Damaged;
  std::string table;
  if (const Found found = iso::FindBox(file, children, meta.end, "iinf", iinf); found != Found::Yes)
    return SearchOf(found);
  if (const Found found = iso::ReadBody(file, iinf, kMaxTable, table); found != Found::Yes) return SearchOf(found);
  const std::optional<std::uint32_t> exifId = ExifItemId(table);
  if (!exifId) return ExifSearch::Absent;
  if (const Found found = iso::FindBox(file, children, meta.end, "iloc", iloc); found != Found::Yes)
    return found == Found::No ? ExifSearch::Damaged : SearchOf(found);
  if (const Found found = iso::ReadBody(file, iloc, kMaxTable, table); found != Found::Yes) return SearchOf(found);
  const std::optional<std::vector<Extent>> extents = ItemExtents(table, *exifId);
  if (!extents) return ExifSearch::Damaged;
  if (std::any_of(extents->begin(), extents->end(), [](const Extent& e) { return e.method == 1; })) {
    if (const Found found = iso::FindBox(file, children, meta.end, "idat", idat); found != Found::Yes)
      return found == Found::No ? ExifSearch::Damaged : SearchOf(found);
  }
  std::string item;
  if (const ExifSearch read = ReadExtents(file, *extents, {0, file.Size()}, idat, item); read != ExifSearch::Found)
    return read;
  // The item starts with the offset of the TIFF header after it; some writers
  // put Exif's own "Exif\0\0" before the header.
  FieldReader fields(item);
  const auto offset = fields.Number(4);
  if (fields.Failed() || offset > item.size() - 4) return ExifSearch::Damaged;
  std::string_view rest = std::string_view(item).substr(4 + offset);
  if (rest.starts_with(std::string_view("Exif\0\0", 6))) rest.remove_prefix(6);
  if (!IsTiff(rest)) return ExifSearch::Damaged;
  tiff.assign(rest);
  return ExifSearch::Found;
}

// A CR3's Exif directory is a TIFF structure of its own whose first
// directory holds the Exif tags; the decoder wants them below a first
// directory that points to them. One is added after the structure, whose
// offsets stay valid.
std::string AsExifDirectory(std::string_view cmt2) {
  const bool little = cmt2.starts_with("II");
  const auto number = [&](std::uint32_t value, int size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i)
      bytes[static_cast<std::size_t>(little ? i : size - 1 - i)] = static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
  };
  std::string tiff(cmt2);
  if (tiff.size() % 2 != 0) tiff += '\0';
  const std::string exifDirectory = tiff.substr(4, 4);
  const auto first = static_cast<std::uint32_t>(tiff.size());
  // One entry: the Exif directory's offset (tag 0x8769, one LONG); no next directory.
  tiff += number(1, 2) + number(0x8769, 2) + number(4, 2) + number(1, 4) + exifDirectory + number(0, 4);
  tiff.replace(4, 4, number(first, 4));
  return tiff;
}

ExifSearch FindCanonExif(fs::File& file, std::string& tiff) {
  static constexpr std::string_view kCanon("\x85\xc0\xb6\x87\x82\x0f\x11\xe0\x81\x11\xf4\xce\x46\x2b\x6a\x48", 16);
  Box movie, uuid, directory;
  if (const Found found = iso::FindBox(file, 0, file.Size(), "moov", movie); found != Found::Yes)
    return SearchOf(found);
  long long at = movie.body;
  for (int boxes = 0; boxes < kMostUuidBoxes; ++boxes) {
    if (const Found found = iso::FindBox(file, at, movie.end, "uuid", uuid); found != Found::Yes)
      return SearchOf(found);
    at = uuid.end;
    std::string id(16, '\0');
    std::size_t got = 0;
    if (file.ReadAt(uuid.body, id.data(), id.size(), got) != 0) return ExifSearch::ReadFailed;
    if (got != id.size() || uuid.end - uuid.body < 16) return ExifSearch::Damaged;
    if (id != kCanon) continue;
    std::string cmt2;
    if (const Found found = iso::FindBox(file, uuid.body + 16, uuid.end, "CMT2", directory); found != Found::Yes)
      return SearchOf(found);
    if (const Found found = iso::ReadBody(file, directory, kMaxExif, cmt2); found != Found::Yes) return SearchOf(found);
    if (!IsTiff(cmt2) || cmt2.size() < 8) return ExifSearch::Damaged;
    tiff = AsExifDirectory(cmt2);
    return ExifSearch::Found;
  }
  return ExifSearch::Absent;
}

}  // namespace

ExifSearch FindIsoExif(fs::File& file, std::string& tiff) {
  Box type;
  std::string brand;
  if (const Found found = iso::FindBox(file, 0, file.Size(), "ftyp", type); found != Found::Yes)
    return SearchOf(found) == ExifSearch::Absent ? ExifSearch::Damaged : SearchOf(found);
  if (const Found found = iso::ReadBody(file, {type.body, std::min(type.end, type.body + 4)}, 4, brand);
      found != Found::Yes)
    return SearchOf(found);
  return brand == "crx " ? FindCanonExif(file, tiff) : FindHeifExif(file, tiff);
}

}  // namespace quenlo

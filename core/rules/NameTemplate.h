#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo {

// The fields a name template is made of.
enum class TemplateField : std::uint8_t {
  Name,          // [原名] the planned name so far
  Extension,     // [扩展名] the planned extension without its dot
  Folder,        // [父文件夹] the name of the entry's folder
  UpperFolder,   // [上级文件夹] the name of the folder above it
  Number,        // [序号:start,step,digits] a running number
  TakenTime,     // [拍摄时间:format] the time a photo or video was taken
  ModifiedTime,  // [修改时间:format] the modification time
  Artist,        // the music tags: [歌手], [标题], [专辑], [专辑歌手],
  Title,         // [音轨:digits], [碟号:digits], [年份], [流派]
  Album,
  AlbumArtist,
  Track,
  Disc,
  Year,
  Genre,
};

// A field as the person writes it, and what the insert menu puts in for it.
struct TemplateFieldSpelling {
  TemplateField Field;
  std::string_view Name;     // "歌手"
  std::string_view Example;  // "[序号:1,1,3]"
};
// Every field, in the order the insert menu offers them.
std::span<const TemplateFieldSpelling> TemplateFieldSpellings();

// Why a template is refused, in the person's words, and where: the
// character the fault starts at, counted from 1 (0 for the whole template).
struct TemplateFault {
  std::size_t Position = 0;
  std::string Text;
};

// A template of the new names: text with fields in square brackets, options
// after a colon ("[歌手] - [标题]", "[序号:1,1,3]"); "[[" and "]]" write the
// brackets themselves. It gives the name without the extension, which stays
// as planned: a template that ends with ".[扩展名]" means the same as one
// without it.
class NameTemplate {
 public:
  // One piece of the template: literal text, or a field with its options.
  struct Part {
    std::optional<TemplateField> Field;            // nothing: Text is literal
    std::string Text;                              // the literal text, or a time's format
    std::int32_t Start = 1, Step = 1, Digits = 1;  // a number's options; Digits also a track's or disc's
  };

  NameTemplate() = default;
  // Reads text; Fault() tells why it is refused.
  explicit NameTemplate(std::string_view text);

  const std::optional<TemplateFault>& Fault() const { return fault_; }
  const std::vector<Part>& Parts() const { return parts_; }
  bool Uses(TemplateField field) const;
  // Whether it uses a music tag.
  bool UsesTags() const;

 private:
  std::optional<TemplateFault> Parse(std::string_view text);

  std::vector<Part> parts_;
  std::optional<TemplateFault> fault_;
};

}  // namespace quenlo

#include "core/rules/GarbledNames.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text/IcuConverter.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// A decoder that refuses, instead of substituting, every byte sequence that
// is no text of its code page, a sequence cut off at the end included.
Converter OpenStrictDecoder(const char* name) {
  Converter converter = OpenConverter(name);
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  CheckIcu(status, std::string("converter ") + name + " set-up failed");
  return converter;
}

// The code page that the source system's Windows writes names in: archives
// made there carry these bytes.
const char* SourceCodePage(SourceEncoding encoding) {
  switch (encoding) {
    case SourceEncoding::Gbk: return "gb18030";            // the superset of GBK, same bytes for every GBK character
    case SourceEncoding::Big5: return "windows-950-2000";  // code page 950: Big5 with its Windows extensions
    case SourceEncoding::ShiftJis: return "windows-31j";   // code page 932: Shift-JIS with NEC and IBM extensions
  }
  return "gb18030";
}

// Which byte a Western single-byte code page shows as a given character.
class ByteOfChar {
 public:
  // Reads the characters of the bytes 0x80 to 0xFF from the code page.
  explicit ByteOfChar(const char* codePage) {
    const Converter converter = OpenStrictDecoder(codePage);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char in = static_cast<char>(byte);
      UChar unit = 0;
      UErrorCode status = U_ZERO_ERROR;
      if (ucnv_toUChars(converter.get(), &unit, 1, &in, 1, &status) == 1 && U_SUCCESS(status)) Add(unit, byte);
    }
  }

  void Add(char32_t code, int byte) {
    if (code >= bytes_.size()) bytes_.resize(code + 1, 0);
    bytes_[code] = static_cast<std::uint8_t>(byte);
  }

  // The byte of a character outside ASCII, or -1 when the code page has none.
  int Of(char32_t code) const { return code < bytes_.size() && bytes_[code] != 0 ? bytes_[code] : -1; }

 private:
  std::vector<std::uint8_t> bytes_;  // by code point; 0 where no byte shows it
};

ByteOfChar Windows1252() {
  ByteOfChar page("windows-1252");
  // A tool that decoded the bytes as Latin-1 shows 0x80 to 0x9F as the
  // characters U+0080 to U+009F instead of Windows-1252's punctuation.
  for (int byte = 0x80; byte <= 0x9F; ++byte) page.Add(static_cast<char32_t>(byte), byte);
  return page;
}

ByteOfChar Cp437() {
  ByteOfChar page("ibm-437");
  // ICU reads 0xE6 as the Greek mu; most tools show the micro sign there.
  page.Add(U'µ', 0xE6);
  return page;
}

bool IsAsciiLetter(char c) { return AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z'; }

// True when a valid UTF-8 text reads as a Western name with accents rather
// than as the bytes of a Chinese or Japanese name shown in a Western code
// page. In Western names the characters outside ASCII stand alone or in
// pairs, as letters or next to an ASCII letter (Müller, Größe, Informações,
// 20°C, Rock’n’Roll), at most three letters inside a word (déçûmes). A
// mis-decoded name shows longer runs ("ÖÐÎÄ", "╓╨╬─") or symbols standing
// between its characters ("Í¼", "¨ó©w"). Two characters are never Western:
// the controls U+0080 to U+009F, which only a Latin-1 decoding leaves in a
// name, and "ƒ", Windows-1252's picture of the byte that begins every
// Shift-JIS katakana.
bool ReadsAsWestern(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    std::size_t length = 0;
    bool letters = true;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x80) {
      const Utf8Char c = DecodeChar(text, pos);
      if (c.code <= 0x9F || c.code == U'ƒ') return false;
      letters = letters && u_isalpha(static_cast<UChar32>(c.code));
      ++length;
      pos += c.length;
    }
    const bool byLetter =
        (start > 0 && IsAsciiLetter(text[start - 1])) || (pos < text.size() && IsAsciiLetter(text[pos]));
    const std::size_t longest = byLetter ? (letters ? 3 : 2) : (letters ? 2 : 0);
    if (length > longest) return false;
  }
  return true;
}

}  // namespace

class GarbledNameRepair::Impl {
 public:
  Impl(SourceEncoding encoding, bool repairInvalidBytes, bool repairMisdecoded)
      : source_(OpenStrictDecoder(SourceCodePage(encoding))),
        kanaCount_(encoding == SourceEncoding::ShiftJis),
        repairInvalidBytes_(repairInvalidBytes),
        repairMisdecoded_(repairMisdecoded),
        windows1252_(Windows1252()),
        cp437_(Cp437()) {}

  bool Repair(std::string_view name, std::string_view ext, std::string& outName, std::string& outExt) {
    if (IsAscii(name) && IsAscii(ext)) return false;
    if (!IsValidUtf8(name) || !IsValidUtf8(ext))
      return repairInvalidBytes_ && RepairInvalidBytes(name, ext, outName, outExt);
    return repairMisdecoded_ && RepairMisdecoded(name, ext, outName, outExt);
  }

  bool Repair(std::string& name, std::string& ext) {
    if (!Repair(name, ext, newName_, newExt_)) return false;
    name.swap(newName_);
    ext.swap(newExt_);
    return true;
  }

 private:
  // Names whose bytes are the source encoding's: their decoding, when every
  // byte belongs to it.
  bool RepairInvalidBytes(std::string_view name, std::string_view ext, std::string& outName, std::string& outExt) {
    bool cjk = false;
    if (!Decode(name, outName, cjk) || !Decode(ext, outExt, cjk)) return false;
    // A result that the other repair would take further would change again
    // when the rule is applied once more.
    if (repairMisdecoded_) {
      std::string furtherName, furtherExt;
      if (RepairMisdecoded(outName, outExt, furtherName, furtherExt)) return false;
    }
    return true;
  }

  // Names that a tool decoded in a Western code page: the source encoding's
  // decoding of the bytes that the code page shows as them, when it holds a
  // CJK character and the name does not read as a Western name. A name that
  // both code pages can show and whose two readings differ is no clear case.
  bool RepairMisdecoded(std::string_view name, std::string_view ext, std::string& outName, std::string& outExt) {
    std::optional<bool> western;
    int readings = 0;
    for (const ByteOfChar* page : {&windows1252_, &cp437_}) {
      bytes_.clear();
      if (!AppendBytes(name, *page)) continue;
      const std::size_t split = bytes_.size();
      if (!AppendBytes(ext, *page)) continue;
      if (!western) {
        joined_.assign(name).append(ext);
        western = ReadsAsWestern(joined_);
      }
      if (*western) return false;
      std::string& readName = readings == 0 ? outName : otherName_;
      std::string& readExt = readings == 0 ? outExt : otherExt_;
      const std::string_view bytes = bytes_;
      bool cjk = false;
      if (!Decode(bytes.substr(0, split), readName, cjk) || !Decode(bytes.substr(split), readExt, cjk) || !cjk)
        continue;
      if (readings == 1 && (readName != outName || readExt != outExt)) return false;
      ++readings;
    }
    return readings > 0;
  }

  // Appends the bytes that page shows as text to bytes_; false when a
  // character has no one-byte form there.
  bool AppendBytes(std::string_view text, const ByteOfChar& page) {
    for (std::size_t pos = 0; pos < text.size();) {
      const Utf8Char c = DecodeChar(text, pos);
      const int byte = c.code < 0x80 ? static_cast<int>(c.code) : page.Of(c.code);
      if (byte < 0) return false;
      bytes_.push_back(static_cast<char>(byte));
      pos += c.length;
    }
    return true;
  }

  // Sets out to the UTF-8 form of bytes decoded in the source encoding, and
  // cjk when it holds a CJK character; false when the bytes are no text of
  // the source encoding or their text would make a worse name: one with a
  // "/", a NUL or an invisible control character.
  bool Decode(std::string_view bytes, std::string& out, bool& cjk) {
    out.clear();
    if (bytes.empty()) return true;
    // No byte sequence of these encodings yields more than one UTF-16 unit
    // per byte; were one to, the overflow refuses the name.
    units_.resize(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count = ucnv_toUChars(source_.get(), units_.data(), static_cast<int32_t>(units_.size()), bytes.data(),
                                        static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return false;
    for (int32_t i = 0; i < count;) {
      UChar32 c = 0;
      U16_NEXT(units_.data(), i, count, c);
      if (c == 0 || c == kPathSeparator || (c >= 0x80 && c <= 0x9F)) return false;
      cjk = cjk || IsCjk(c);
    }
    out.resize(static_cast<std::size_t>(count) * 3);
    int32_t written = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, units_.data(), count, &status);
    if (U_FAILURE(status)) return false;
    out.resize(static_cast<std::size_t>(written));
    return true;
  }

  bool IsCjk(UChar32 c) const {
    if (c < 0x2E80) return false;  // below the CJK radicals there is neither Han nor kana
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    if (script == USCRIPT_HAN) return true;
    // Japanese names are often written in kana alone. The half-width
    // katakana stay out: as the single bytes 0xA1 to 0xDF they are also what
    // the accented letters of a Western name turn into.
    const bool halfWidth = c >= 0xFF61 && c <= 0xFF9F;
    return kanaCount_ && !halfWidth && (script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA);
  }

  Converter source_;
  bool kanaCount_;  // kana count as CJK characters
  bool repairInvalidBytes_;
  bool repairMisdecoded_;
  ByteOfChar windows1252_;
  ByteOfChar cp437_;
  // Reused from name to name.
  std::string bytes_, joined_, newName_, newExt_, otherName_, otherExt_;
  std::vector<UChar> units_;
};

GarbledNameRepair::GarbledNameRepair(SourceEncoding encoding, bool repairInvalidBytes, bool repairMisdecoded)
    : impl_(std::make_unique<Impl>(encoding, repairInvalidBytes, repairMisdecoded)) {}

GarbledNameRepair::~GarbledNameRepair() = default;

bool GarbledNameRepair::Repair(std::string& name, std::string& ext) { return impl_->Repair(name, ext); }

bool GarbledNameRepair::Repair(std::string_view name, std::string_view ext, std::string& outName, std::string& outExt) {
  return impl_->Repair(name, ext, outName, outExt);
}

EntryRule GarbledRepairRule(const GarbledRepairOptions& options) {
  EntryRule rule;
  rule.Check = NameCheck::NoFault;
  rule.MakeNamer = Namers([options] {
    // With neither kind of repair chosen there is nothing to repair, nor a
    // converter to open.
    std::shared_ptr<GarbledNameRepair> repair;
    if (options.RepairInvalidBytes || options.RepairMisdecoded)
      repair =
          std::make_shared<GarbledNameRepair>(options.Encoding, options.RepairInvalidBytes, options.RepairMisdecoded);
    return [repair](const RenameEntry&, std::size_t, std::string_view name, std::string_view ext, NameAndExt& out,
                    RuleOutcome&) {
      return repair && repair->Repair(name, ext, out.Name, out.Ext) ? Renamed::NameAndExt : Renamed::No;
    };
  });
  return rule;
}

RuleOutcome ApplyGarbledRepair(RenameList& list, const GarbledRepairOptions& options, const Progress& progress,
                               const StopRequest& stop) {
  return ApplyRule(list, GarbledRepairRule(options), progress, stop);
}

}  // namespace quenlo

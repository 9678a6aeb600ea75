#include "core/chinese/ChineseScript.h"

#include <Config.hpp>
#include <Conversion.hpp>
#include <ConversionChain.hpp>
#include <Converter.hpp>
#include <DictGroup.hpp>
#include <Exception.hpp>
#include <Lexicon.hpp>
#include <cstdint>
#include <vector>

#include "core/fs/File.h"
#include "core/fs/FileSystem.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

// A converted text that still changes is converted again at most this often.
constexpr int kMaxRounds = 3;

// A set of code points, one bit each.
class CharSet {
 public:
  void Add(char32_t code) {
    if (code < kLimit) bits_[code / 64] |= std::uint64_t{1} << (code % 64);
  }
  bool Has(char32_t code) const { return code < kLimit && (bits_[code / 64] >> (code % 64) & 1) != 0; }
  bool HasAnyOf(std::string_view text) const {
    bool found = false;
    ForEachChar(text, [&](Utf8Char c, std::size_t) { found = found || Has(c.code); });
    return found;
  }

 private:
  static constexpr char32_t kLimit = 0x110000;
  std::vector<std::uint64_t> bits_ = std::vector<std::uint64_t>(kLimit / 64);
};

// Adds the characters of the source script: those that an entry for a single
// character changes.
void AddScriptChars(const opencc::Dict& dict, CharSet& chars) {
  if (const auto* group = dynamic_cast<const opencc::DictGroup*>(&dict)) {
    for (const opencc::DictPtr& member : group->GetDicts()) AddScriptChars(*member, chars);
    return;
  }
  for (const auto& entry : *dict.GetLexicon()) {
    const std::string key = entry->Key();
    const Utf8Char c = DecodeChar(key, 0);
    if (c.length == key.size() && entry->GetDefault() != key) chars.Add(c.code);
  }
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// The file that a failure of the library names, or the configuration.
std::string FailedFile(const opencc::Exception& error, const std::string& configPath) {
  if (!dynamic_cast<const opencc::FileNotFound*>(&error)) return configPath;
  const std::string_view message = error.what();
  constexpr std::string_view kSuffix = " not found or not accessible.";
  if (!message.ends_with(kSuffix)) return configPath;
  const std::string file(message.substr(0, message.size() - kSuffix.size()));
  return file.starts_with('/') ? file : FolderOf(configPath) + file;
}

}  // namespace

ChineseDataMissing::ChineseDataMissing(std::string path)
    : std::runtime_error("找不到中文转换数据：" + path), path_(std::move(path)) {}

struct ScriptConverter::Impl {
  opencc::ConverterPtr converter;
  CharSet source;  // characters of the source script
};

ScriptConverter::ScriptConverter(const std::string& configPath) : impl_(std::make_unique<Impl>()) {
  // The library would report a missing configuration in its own words; an
  // unreadable one is told here, by the path the user can check.
  fs::File config;
  if (config.OpenForReading(configPath) != 0 || config.Close() != 0) throw ChineseDataMissing(configPath);
  try {
    opencc::Config loader;
    impl_->converter = loader.NewFromFile(configPath);
    for (const opencc::ConversionPtr& step : impl_->converter->GetConversionChain()->GetConversions())
      AddScriptChars(*step->GetDict(), impl_->source);
  } catch (const opencc::Exception& error) {
    throw ChineseDataMissing(FailedFile(error, configPath));
  }
}

ScriptConverter::~ScriptConverter() = default;

bool ScriptConverter::Convert(std::string_view text, std::string& out) const {
  if (!impl_->source.HasAnyOf(text)) return false;
  std::string current = impl_->converter->Convert(std::string(text));
  for (int round = 0; impl_->source.HasAnyOf(current); ++round) {
    std::string next = impl_->converter->Convert(current);
    if (next == current) break;
    if (round == kMaxRounds) return false;
    current = std::move(next);
  }
  if (current == text) return false;
  out = std::move(current);
  return true;
}

}  // namespace quenlo

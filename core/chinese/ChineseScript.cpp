#include "core/chinese/ChineseScript.h"

#include <Config.hpp>
#include <Conversion.hpp>
#include <ConversionChain.hpp>
#include <Converter.hpp>
#include <DictGroup.hpp>
#include <Exception.hpp>
#include <Lexicon.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <list>
#include <vector>

#include "core/fs/File.h"
#include "core/fs/FileSystem.h"
#include "core/fs/LineReader.h"
#include "core/text/Utf8.h"

namespace quenlo {

namespace {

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

// Calls onChar(character, entry) for every entry of a dictionary (or of the
// members of a group) whose key is a single character.
template <class OnChar>
void ForEachCharEntry(const opencc::Dict& dict, OnChar&& onChar) {
  if (const auto* group = dynamic_cast<const opencc::DictGroup*>(&dict)) {
    for (const opencc::DictPtr& member : group->GetDicts()) ForEachCharEntry(*member, onChar);
    return;
  }
  for (const auto& entry : *dict.GetLexicon()) {
    const std::string key = entry->Key();
    const Utf8Char c = DecodeChar(key, 0);
    if (c.length == key.size()) onChar(c.code, *entry);
  }
}

// The characters that only the source script has: those that the table of
// single characters of the step between the scripts changes, and never
// keeps as they are. Converting to Simplified, that is the chain's last step
// (the steps before it turn regional variants into the library's
// Traditional characters); to Traditional, its first. A character that step
// leaves alone, or may keep as it is (乾 in 乾隆, 著 in 著名, 干, 里), is
// one that both scripts have, and a character only the other steps change
// (吃, which the variant tables change) is no sign of the source script.
CharSet SourceOnlyChars(const opencc::ConversionChain& chain, bool toSimplified) {
  CharSet source;
  const std::list<opencc::ConversionPtr>& steps = chain.GetConversions();
  if (steps.empty()) return source;
  const opencc::Dict& between = *(toSimplified ? steps.back() : steps.front())->GetDict();
  ForEachCharEntry(between, [&](char32_t c, const opencc::DictEntry& entry) {
    const std::vector<std::string> values = entry.Values();
    if (std::find(values.begin(), values.end(), entry.Key()) == values.end()) source.Add(c);
  });
  return source;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// The dictionary files a configuration names, as written in it.
std::vector<std::string> NamedFiles(const std::string& configPath) {
  std::vector<std::string> files;
  std::string text;
  fs::ForEachLine(configPath, 4096, 1 << 20, [&](std::string_view line) { (text += line) += '\n'; });
  constexpr std::string_view kKey = "\"file\"";
  for (std::size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + 1)) {
    const std::size_t open = text.find('"', text.find(':', at + kKey.size()));
    const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close != std::string::npos) files.push_back(text.substr(open + 1, close - open - 1));
  }
  return files;
}

// Loads the dictionary file alone, the way a configuration would.
void LoadDictionary(const std::string& folder, const std::string& file) {
  const std::string type = file.ends_with(".ocd2") ? "ocd2" : file.ends_with(".ocd") ? "ocd" : "text";
  const std::string dict = R"({"type":")" + type + R"(","file":")" + file + R"("})";
  opencc::Config loader;
  loader.NewFromString(R"({"name":"check","segmentation":{"type":"mmseg","dict":)" + dict +
                           R"(},"conversion_chain":[{"dict":)" + dict + "}]}",
                       folder);
}

// The failure of a configuration that did not load, told by the file at fault:
// the first dictionary it names that is missing, unreadable or damaged, else
// the configuration itself.
ChineseDataError FailedLoad(const std::string& configPath) {
  const std::string folder = FolderOf(configPath);
  for (const std::string& file : NamedFiles(configPath)) {
    const std::string path = file.starts_with('/') ? file : folder + file;
    try {
      CheckReadable(path);
      LoadDictionary(folder, file);
    } catch (const ChineseDataError& error) {
      return error;
    } catch (const opencc::Exception&) {
      return ChineseDataError(path, kDamagedData);
    } catch (const std::exception&) {  // the library's trie reader throws its own errors
      return ChineseDataError(path, kDamagedData);
    }
  }
  return ChineseDataError(configPath, kDamagedData);
}

}  // namespace

const char* const kDamagedData = "文件已损坏或格式不对";

ChineseDataError::ChineseDataError(std::string path, std::string reason)
    : std::runtime_error(reason.empty() ? "找不到中文转换数据：" + path
                                        : "无法读取中文转换数据：" + path + "（" + reason + "）"),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

void ThrowDataError(const std::string& path, int error) {
  if (error == ENOENT || error == ENOTDIR) throw ChineseDataError(path);
  throw ChineseDataError(path, fs::Reason(error));
}

void CheckReadable(const std::string& path) {
  fs::File file;
  int error = file.OpenForReading(path);
  if (error == 0) error = file.Close();
  if (error != 0) ThrowDataError(path, error);
}

struct ScriptConverter::Impl {
  opencc::ConverterPtr converter;
  CharSet sourceOnly;
};

ScriptConverter::ScriptConverter(const std::string& configPath, bool toSimplified) : impl_(std::make_unique<Impl>()) {
  // The library would report a missing configuration in its own words; an
  // unreadable one is told here, by the path the user can check.
  CheckReadable(configPath);
  try {
    opencc::Config loader;
    impl_->converter = loader.NewFromFile(configPath);
    impl_->sourceOnly = SourceOnlyChars(*impl_->converter->GetConversionChain(), toSimplified);
  } catch (const opencc::Exception&) {
    throw FailedLoad(configPath);
  } catch (const std::exception&) {
    throw FailedLoad(configPath);
  }
}

ScriptConverter::~ScriptConverter() = default;

bool ScriptConverter::Convert(std::string_view text, std::string& out) const {
  if (!impl_->sourceOnly.HasAnyOf(text)) return false;
  std::string converted = impl_->converter->Convert(std::string(text));
  if (converted == text) return false;
  out = std::move(converted);
  return true;
}

}  // namespace quenlo

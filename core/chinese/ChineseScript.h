#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quenlo {

// Data that a Chinese conversion needs is missing, or is there but cannot be
// read (no permission, a damaged file). Nothing was changed when it is thrown.
class ChineseDataError : public std::runtime_error {
 public:
  // reason: why the file cannot be read; empty when it is missing.
  explicit ChineseDataError(std::string path, std::string reason = {});
  // The file that is missing or unreadable.
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }
  bool Missing() const { return reason_.empty(); }

 private:
  std::string path_;
  std::string reason_;
};

// Throws ChineseDataError for the file at path, whose opening or reading
// failed with error (an errno value, or one of core/fs's own).
[[noreturn]] void ThrowDataError(const std::string& path, int error);
// Throws ChineseDataError when the file at path cannot be opened for reading.
void CheckReadable(const std::string& path);
// The reason given for a data file that opens but does not hold what it should.
extern const char* const kDamagedData;

// Converts text between Traditional and Simplified characters phrase by
// phrase, with one of the conversion library's standard configurations. One
// converter serves several threads at once.
class ScriptConverter {
 public:
  // configPath: the configuration file. toSimplified tells which script the
  // configuration writes. Throws ChineseDataError when it, or a dictionary it
  // names, is missing or cannot be read.
  ScriptConverter(const std::string& configPath, bool toSimplified);
  ~ScriptConverter();
  ScriptConverter(const ScriptConverter&) = delete;
  ScriptConverter& operator=(const ScriptConverter&) = delete;

  // Sets out to the converted form of a valid UTF-8 text and returns true when
  // it differs from the text. The text is converted once, exactly as the
  // library's own converter does with the configuration: its tables are made
  // for text of the source script, and applied to their own output they would
  // change words again (文件 into 文档). So a text without a character that
  // only the source script has is taken as converted already and stays as it
  // is: converting twice gives what once gives, and a Simplified name never
  // gets the Taiwan words meant for Traditional text (文件夹 stays 文件夹).
  bool Convert(std::string_view text, std::string& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quenlo

#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quenlo {

// Data that a Chinese conversion needs is not installed or cannot be read.
// Nothing was changed when it is thrown.
class ChineseDataMissing : public std::runtime_error {
 public:
  explicit ChineseDataMissing(std::string path);
  // The file that is missing or unreadable.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Converts text between Traditional and Simplified characters phrase by
// phrase, with one of the conversion library's standard configurations. One
// converter serves several threads at once.
class ScriptConverter {
 public:
  // configPath: the configuration file; throws ChineseDataMissing when it, or
  // a dictionary it names, is missing or unreadable.
  explicit ScriptConverter(const std::string& configPath);
  ~ScriptConverter();
  ScriptConverter(const ScriptConverter&) = delete;
  ScriptConverter& operator=(const ScriptConverter&) = delete;

  // Sets out to the converted form of a valid UTF-8 text and returns true when
  // it differs from the text. A text without a character of the source script
  // (one that the configuration's tables of single characters change) is
  // taken as converted already and stays as it is, without a call into the
  // library: so a Simplified name never gets the Taiwan words meant for
  // Traditional text (文件夹 stays 文件夹). A result that would change when
  // converted again is converted until it settles, or, should it not settle,
  // the text stays as it is; so converting twice gives what once gives.
  bool Convert(std::string_view text, std::string& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quenlo

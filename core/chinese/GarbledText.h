#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quenlo {

// The code page in which a Chinese or Japanese system wrote the names that
// arrive garbled: each is the one that system's Windows uses.
enum class SourceEncoding { Gbk, Big5, ShiftJis };

// Repairs text that came from such a system: names whose bytes are the
// source encoding's instead of UTF-8, and names that a tool already decoded
// as Windows-1252 (or Latin-1) or CP437, which show as "ÖÐÎÄ" or "╓╨╬─". A
// name and its extension are judged together and repaired together;
// anything that is not clearly garbled stays as it is. The converters are
// opened once, for many texts.
class GarbledNameRepair {
 public:
  // Throws std::runtime_error when the system lacks a converter.
  GarbledNameRepair(SourceEncoding encoding, bool repairInvalidBytes, bool repairMisdecoded);
  ~GarbledNameRepair();
  GarbledNameRepair(const GarbledNameRepair&) = delete;
  GarbledNameRepair& operator=(const GarbledNameRepair&) = delete;

  // Rewrites name and ext in place with their repaired forms; false, with both
  // unchanged, when there is nothing to repair.
  bool Repair(std::string& name, std::string& ext);
  // Likewise, writing the repaired forms into outName and outExt; false,
  // with them unspecified, when there is nothing to repair.
  bool Repair(std::string_view name, std::string_view ext, std::string& outName, std::string& outExt);

  // Text whose bytes were declared Latin-1 (as music tags declare them) but
  // may be the source encoding's, as UTF-8: the source encoding's reading
  // when every byte belongs to it, it holds a CJK character and its
  // Windows-1252 reading is not plausible Western text by the test the
  // repair of names uses. With trusted (the person said which code page the
  // texts are in), the last test is left out. Otherwise the Windows-1252
  // reading: the superset of Latin-1 that Western tools write.
  std::string ReadDeclaredLatin1(std::string_view bytes, bool trusted);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The Windows-1252 reading of bytes as UTF-8; the five bytes that code page
// leaves undefined read as the Latin-1 controls of their values.
std::string Windows1252Text(std::string_view bytes);

}  // namespace quenlo

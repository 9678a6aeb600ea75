#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/RenameList.h"
#include "core/text/TextDecoding.h"

namespace quenlo {

// New names taken from a list typed or kept in another program (a
// spreadsheet, an editor), pasted or read from a file.
enum class NameListOrder {
  InOrder,    // one new name a line, for the entries in list order
  ByOldName,  // two columns: an entry's old name (or its full path) and its new name
};

struct NameListOptions {
  NameListOrder order = NameListOrder::InOrder;
  // The whole line is the name and the entry keeps its planned extension;
  // otherwise a dot splits the line into name and extension as a typed name.
  bool keepExtension = true;
  // The column separator of ByOldName: '\t' or ','; '\0' tells it from the
  // text (see DetectSeparator).
  char separator = '\0';
};

// Why a line of the list was refused.
enum class NameListFault : std::uint8_t {
  BrokenQuotes,      // a quoted field never closed, or text after its closing quote
  EmptyName,         // no new name
  HoldsSeparator,    // "/" in the new name
  NotAName,          // ".", ".." or a NUL byte
  ControlCharacter,  // a tab, a line break or another control character in the new name
  TooLong,           // more than kMaxNameBytes with its extension
  MissingNewName,    // ByOldName: only one column
  NotListed,         // ByOldName: no entry has that old name
  ListedTwice,       // ByOldName: another line already named that entry
  Ambiguous,         // ByOldName: several entries have that name; a full path tells them apart
};

struct NameListProblem {
  std::size_t line = 0;  // counted from 1
  NameListFault fault{};
  std::size_t otherLine = 0;  // ListedTwice: the line that named the entry first
};

// A new name and extension for the entry at pos.
struct NameAssignment {
  std::uint32_t pos = 0;
  std::string name;
  std::string ext;
};

// A list read against the rename list: what it would change, or why it is
// refused. Blank lines at the end of the text do not count.
struct NameListReading {
  std::size_t lines = 0;                  // the records read (names, or rows of two columns)
  std::size_t entries = 0;                // the rename list's entries
  char separator = '\0';                  // the column separator used (ByOldName)
  bool header = false;                    // ByOldName: the first row named the columns
  bool countMismatch = false;             // InOrder: lines != entries
  std::vector<NameListProblem> problems;  // the first few, in line order
  std::size_t problemCount = 0;           // all of them
  std::vector<NameAssignment> assignments;

  bool Accepted() const { return !countMismatch && problemCount == 0; }
};

// How many problems a reading keeps for showing.
inline constexpr std::size_t kShownProblems = 5;

// The separator of two columns pasted or read from a file of no telling
// extension: a tab, which spreadsheets put between the cells they copy, when
// the text holds one; else a comma.
char DetectSeparator(std::string_view text);

// The separator a file's extension tells: ',' for .csv, '\t' for .tsv and
// .tab, '\0' (tell it from the text) for any other.
char SeparatorOfFile(std::string_view path);

// Reads text (UTF-8) against list. In ByOldName the first row is taken as the
// columns' names when it has the fields "原文件名" and "新文件名"; the field
// "位置", when it is there too, is the folder of the old name. Without those
// names the first column is the old name, the second the new one, and any
// further ones are not read. An old name with a "/" is a full path; one
// without it must name a single entry. A new name that is the entry's
// planned name with its extension changes nothing, whatever the check box.
NameListReading ReadNameList(const RenameList& list, std::string_view text, const NameListOptions& options);

// Gives the entries their new names; only after an accepted reading of the
// same list.
void ApplyNameList(RenameList& list, const NameListReading& reading);

// The message that refuses a reading: the counts when they differ, then the
// first problems by line number.
std::string NameListRefusal(const NameListReading& reading);

// A file of names, as long as the longest list of names a person keeps.
inline constexpr long long kMaxNameListBytes = 256LL << 20;

// Reads and decodes a file of names. Returns 0, or the error of reading it
// (kFileTooLarge past kMaxNameListBytes); fault tells why its bytes are no
// text.
int ReadNameListFile(const std::string& path, DecodedText& text, TextFault& fault);

}  // namespace quenlo

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quenlo {

// Reads records of delimited text as RFC 4180 describes them, the way
// spreadsheets write them: fields split by the separator, a field that
// starts with a double quote runs to the quote that closes it (a doubled
// quote inside stands for one quote, and separators and line breaks inside
// are part of the field), and a record ends at a line break outside quotes
// (LF, CR LF or CR). A quote inside a field that does not start with one is
// an ordinary character, and a blank before a separator is part of its field.
class DelimitedReader {
 public:
  // separator '\0': none, every record is one field (a list of names, one a
  // line, some of them quoted).
  DelimitedReader(std::string_view text, char separator);

  // Reads the next record; false when the text is used up.
  bool Next();

  // The record's fields, its first line (counted from 1), and whether its
  // quotes are broken: a quoted field that is never closed, or text after a
  // closing quote. A broken record ends at the end of the line where the
  // fault was found, or with the text when a quote is never closed.
  const std::vector<std::string>& Fields() const { return fields_; }
  std::size_t Line() const { return line_; }
  bool Broken() const { return broken_; }

 private:
  // Reads one field from pos_ and adds it; false when the record ends after it.
  bool ReadField();
  // Moves past the line break at pos_, if any.
  void SkipLineBreak();

  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
  std::size_t counted_ = 0;  // the line breaks before this are counted in line_
  std::size_t line_ = 1;
  std::size_t fieldCount_ = 0;
  std::vector<std::string> fields_;  // the strings keep their room from record to record
  bool broken_ = false;
};

// Appends one field as RFC 4180 writes it: in quotes, with every quote
// doubled, when it holds the separator, a quote, a line break, or blanks at
// either end; as it is otherwise.
void AppendDelimitedField(std::string& out, std::string_view field, char separator);

}  // namespace quenlo

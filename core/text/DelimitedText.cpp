/*
 * Splits delimited text into records and writes single fields back out. Next first counts the line
 * breaks up to pos_ into line_, then calls ReadField until the record ends. Each ReadField call
 * consumes one field plus the separator after it, or the line break that ends the record, through
 * SkipLineBreak. The field strings are reused from record to record: fieldCount_ counts the ones
 * in use, and Next trims the vector to that count.
 */
#include "core/text/DelimitedText.h"

namespace quenlo {

namespace {

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

DelimitedReader::DelimitedReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

bool DelimitedReader::Next() {
  // An empty text, or one fully consumed, yields no record, so a final line break does not add an
  // empty record.
  if (pos_ >= text_.size()) return false;
  // The lines of the records before, quoted line breaks included: an LF, or a
  // CR that no LF follows.
  for (; counted_ < pos_; ++counted_) {
    const char c = text_[counted_];
    line_ += c == '\n' || (c == '\r' && (counted_ + 1 >= text_.size() || text_[counted_ + 1] != '\n'));
  }
  broken_ = false;
  fieldCount_ = 0;
  while (ReadField()) {
  }
  // Drops the fields a longer earlier record left behind: a record of 2 fields read after one of 5
  // loses the last 3.
  fields_.resize(fieldCount_);
  return true;
}

bool DelimitedReader::ReadField() {
  if (fields_.size() <= fieldCount_) fields_.emplace_back();
  std::string& field = fields_[fieldCount_++];
  field.clear();
  if (pos_ < text_.size() && text_[pos_] == '"') {
    for (++pos_;;) {
      const std::size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) {  // never closed: the rest of the text is lost to it
        field.append(text_.substr(pos_));
        pos_ = text_.size();
        broken_ = true;
        return false;
      }
      field.append(text_.substr(pos_, quote - pos_));
      pos_ = quote + 1;
      // A lone quote closes the field; a second quote right after it continues the field with one
      // literal quote, so "a""b" reads as a"b.
      if (pos_ >= text_.size() || text_[pos_] != '"') break;
      field.push_back('"');  // a doubled quote
      ++pos_;
    }
    // After a closing quote only a separator, a line break or the end may follow: "ab"c marks the
    // record broken and skips to the next line.
    if (pos_ < text_.size() && text_[pos_] != separator_ && !IsLineBreak(text_[pos_])) {
      broken_ = true;
      while (pos_ < text_.size() && !IsLineBreak(text_[pos_])) ++pos_;
      SkipLineBreak();
      return false;
    }
  } else {
    const std::size_t start = pos_;
    // With separator '\0' only line breaks stop a field, so a NUL byte in the text stays in the
    // field.
    while (pos_ < text_.size() && !IsLineBreak(text_[pos_]) && (separator_ == '\0' || text_[pos_] != separator_))
      ++pos_;
    field.assign(text_.substr(start, pos_ - start));
  }
  if (pos_ < text_.size() && separator_ != '\0' && text_[pos_] == separator_) {
    ++pos_;
    return true;
  }
  SkipLineBreak();
  return false;
}

void DelimitedReader::SkipLineBreak() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
  }
}

void AppendDelimitedField(std::string& out, std::string_view field, char separator) {
  const char special[] = {'"', '\n', '\r', separator};
  const bool quoted = field.find_first_of(std::string_view(special, sizeof special)) != std::string_view::npos ||
                      (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quoted) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace quenlo

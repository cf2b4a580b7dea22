#include "import/delimited_text.h"

#include <array>

namespace dorvena {

char GuessSeparator(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == '\r' || text[start] == '\n')) ++start;
  // Ties go to the first: a tab seldom occurs by accident, a comma often does.
  constexpr std::array<char, 3> kCandidates{'\t', ';', ','};
  std::array<int, 3> counts{};
  bool quoted = false;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') break;
    for (std::size_t k = 0; k < kCandidates.size(); ++k) {
      if (c == kCandidates[k]) ++counts[k];
    }
  }
  std::size_t best = 2;
  for (std::size_t k = 0; k < kCandidates.size(); ++k) {
    if (counts[k] > counts[best] || (counts[k] == counts[best] && counts[k] > 0 && k < best)) {
      best = k;
    }
  }
  return kCandidates[best];
}

std::vector<DelimitedRecord> SplitRecords(std::string_view text, char separator) {
  std::vector<DelimitedRecord> records;
  DelimitedRecords reader(text, separator);
  for (DelimitedRecord record; reader.Next(record);) records.push_back(std::move(record));
  return records;
}

bool DelimitedRecords::Next(DelimitedRecord& record) {
  if (finished_) return false;
  DelimitedRecord next{line_, {}};
  std::string field;
  bool quoted = false;
  bool atFieldStart = true;
  bool anything = false;
  while (pos_ < text_.size()) {
    const char c = text_[pos_++];
    if (quoted) {
      if (c == '"') {
        if (pos_ < text_.size() && text_[pos_] == '"') {
          field += '"';
          ++pos_;
        } else {
          quoted = false;
        }
        continue;
      }
      if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n'))) ++line_;
      field += c;
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      ++line_;
      next.fields.push_back(std::move(field));
      record = std::move(next);
      return true;
    }
    anything = true;
    if (c == separator_) {
      next.fields.push_back(std::move(field));
      field.clear();
      atFieldStart = true;
      continue;
    }
    if (c == '"' && atFieldStart) {
      quoted = true;
      atFieldStart = false;
      continue;
    }
    atFieldStart = false;
    field += c;
  }
  finished_ = true;
  if (!anything && atFieldStart && next.fields.empty()) return false;
  next.fields.push_back(std::move(field));
  record = std::move(next);
  return true;
}

}  // namespace dorvena

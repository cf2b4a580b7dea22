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
  DelimitedRecord record{1, {}};
  std::string field;
  int line = 1;
  bool quoted = false;
  bool atFieldStart = true;
  bool anything = false;
  const auto endRecord = [&] {
    record.fields.push_back(std::move(field));
    field.clear();
    records.push_back(std::move(record));
    record = {line, {}};
    atFieldStart = true;
    anything = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
        continue;
      }
      if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
      field += c;
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      endRecord();
      continue;
    }
    anything = true;
    if (c == separator) {
      record.fields.push_back(std::move(field));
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
  if (anything || !atFieldStart || !record.fields.empty()) endRecord();
  return records;
}

}  // namespace dorvena

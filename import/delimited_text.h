#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dorvena {

// One record of a delimited table and the line it starts on (1-based).
struct DelimitedRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// The separator of a table: of tab, ';' and ',' the one found most often
// outside quotes on its first non-empty line; ',' when there is none.
char GuessSeparator(std::string_view text);

// RFC 4180 records: a field in double quotes may hold the separator, line
// ends and "" for one quote; lines end in CR LF, LF or a lone CR. Where a
// quote breaks the rules, the text is kept as it stands rather than refused.
std::vector<DelimitedRecord> SplitRecords(std::string_view text, char separator);

// The same records one at a time, so that a large table is never held whole.
class DelimitedRecords {
 public:
  DelimitedRecords(std::string_view text, char separator) : text_(text), separator_(separator) {}
  // False, leaving record alone, once the text has no more.
  bool Next(DelimitedRecord& record);

 private:
  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool finished_ = false;
};

}  // namespace dorvena

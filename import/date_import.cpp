#include "import/date_import.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "import/delimited_text.h"
#include "planfile/planfile.h"
#include "platform/runtime/text_reader.h"
#include "platform/runtime/translation.h"

namespace dorvena {

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits at i, at least one and at most maxDigits; -1 when there are none.
int ReadNumber(std::string_view text, std::size_t& i, std::size_t maxDigits) {
  int value = 0;
  std::size_t n = 0;
  while (i < text.size() && IsDigit(text[i]) && n < maxDigits) {
    value = value * 10 + (text[i++] - '0');
    ++n;
  }
  return n == 0 ? -1 : value;
}

std::optional<DaySerial> Encode(int year, int month, int day) {
  try {
    return EncodeDate(year, month, day);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// yyyy-mm-dd, then nothing, or a time after T or a blank.
std::optional<std::optional<DaySerial>> IsoDate(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!IsDigit(text[i])) return std::nullopt;
  }
  if (text.size() > 10 && text[10] != 'T' && text[10] != ' ') return std::nullopt;
  std::size_t i = 0;
  const int y = ReadNumber(text, i, 4);
  i = 5;
  const int m = ReadNumber(text, i, 2);
  i = 8;
  const int d = ReadNumber(text, i, 2);
  return Encode(y, m, d);
}

// "yyyy. mm. dd." (the blanks and the last dot optional), then nothing or a
// time after a blank.
std::optional<std::optional<DaySerial>> DottedDate(std::string_view text) {
  std::size_t i = 0;
  const std::size_t yearStart = i;
  const int y = ReadNumber(text, i, 4);
  if (y < 0 || i - yearStart != 4) return std::nullopt;
  int fields[2] = {0, 0};
  for (int& field : fields) {
    if (i >= text.size() || text[i] != '.') return std::nullopt;
    ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    field = ReadNumber(text, i, 2);
    if (field < 0) return std::nullopt;
  }
  if (i < text.size() && text[i] == '.') ++i;
  if (i < text.size() && text[i] != ' ') return std::nullopt;
  return Encode(y, fields[0], fields[1]);
}

std::optional<DaySerial> UserDate(std::string_view text, const FormatSettings& settings,
                                  const Clock& clock) {
  return TryStrToDate(text, settings, clock);
}

// Ascii and the Hungarian capitals in lower case, for the header's names.
std::string Folded(std::string_view text) {
  static const std::pair<const char*, const char*> kCapitals[] = {
      {"Á", "á"}, {"É", "é"}, {"Í", "í"}, {"Ó", "ó"}, {"Ö", "ö"},
      {"Ő", "ő"}, {"Ú", "ú"}, {"Ü", "ü"}, {"Ű", "ű"}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [upper, lower] : kCapitals) {
      const std::string_view u(upper);
      if (text.substr(i, u.size()) == u) {
        out += lower;
        i += u.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    const char c = text[i++];
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

bool Holds(const std::string& text, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return text.find(w) != std::string::npos; });
}

int SubjectHeaderScore(std::string_view name) {
  const std::string folded = Folded(Trim(name));
  if (Holds(folded, {"kód", "code", "azonosító", "id"}) && !Holds(folded, {"név", "name"}))
    return 0;
  if (Holds(folded, {"tárgynév", "tárgy neve", "tárgy név", "subject name", "course name"}))
    return 3;
  if (Holds(folded, {"tantárgy", "tárgy", "subject", "course", "kurzus"})) return 2;
  if (Holds(folded, {"név", "name", "summary", "megnevezés"})) return 1;
  return 0;
}

int DateHeaderScore(std::string_view name) {
  const std::string folded = Folded(Trim(name));
  if (Holds(folded, {"dátum", "date", "időpont"})) return 2;
  if (Holds(folded, {"nap", "day", "start", "kezd", "when", "mikor"})) return 1;
  return 0;
}

int BestColumn(const std::vector<std::string>& header, int (*score)(std::string_view), int skip) {
  int best = -1;
  int bestScore = 0;
  for (int c = 0; c < static_cast<int>(header.size()); ++c) {
    const int s = c == skip ? 0 : score(header[static_cast<std::size_t>(c)]);
    if (s > bestScore) {
      best = c;
      bestScore = s;
    }
  }
  return best;
}

const std::string& Field(const DelimitedRecord& record, int column) {
  static const std::string kEmpty;
  return column >= 0 && column < static_cast<int>(record.fields.size())
             ? record.fields[static_cast<std::size_t>(column)]
             : kEmpty;
}

bool Blank(const DelimitedRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& f) { return Trim(f).empty(); });
}

// Reads like a name rather than a code: a lower-case or non-ASCII letter.
bool NameLike(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
  });
}

// A name is one line of the plan file, whose reader ends a line at CR and
// the whole file at Ctrl-Z: every control character (C0, DEL and C1) becomes
// a blank.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1) ++i;
    out += c < 0x20 || c == 0x7F || c1 ? ' ' : text[i];
  }
  return std::string(Trim(out));
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Files put one after another leave a byte-order mark at a line's start,
// which would make an invisible second subject of the same name.
std::string WithoutLineStartMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const bool lineStart = i == 0 || text[i - 1] == '\n' || text[i - 1] == '\r';
    if (lineStart && text.substr(i).starts_with(kByteOrderMark)) {
      i += kByteOrderMark.size();
      continue;
    }
    out += text[i++];
  }
  return out;
}

[[noreturn]] void RefuseNoUsableRow(const std::vector<SkippedLine>& skipped) {
  std::string message = TranslatedText("Import", "A fájlban nincs felhasználható sor.");
  constexpr std::size_t kShown = 5;
  for (std::size_t i = 0; i < skipped.size() && i < kShown; ++i) {
    message += '\n';
    message += FillIn(TranslatedText("Import", "%1. sor: %2"),
                      {std::to_string(skipped[i].line), skipped[i].reason});
  }
  throw ImportRefusedError(message);
}

bool InYears(DaySerial date, const ImportOptions& options) {
  const int year = DecodeDate(date).year;
  return year >= options.firstYear && year <= options.lastYear;
}

// Counts the rows for the progress shown and ends the read when asked to.
class RowTicker {
 public:
  explicit RowTicker(ImportProgress* progress) : progress_(progress) {}
  void Tick() {
    if (progress_ == nullptr || ++rows_ % 1024 != 0) return;
    progress_->rows.store(rows_, std::memory_order_relaxed);
    if (progress_->stop.load(std::memory_order_relaxed)) throw ImportStoppedError();
  }

 private:
  ImportProgress* progress_;
  std::int64_t rows_ = 0;
};

OfferedDates ReadTable(std::string_view text, const FormatSettings& settings,
                       const ImportOptions& options, const Clock& clock) {
  DelimitedRecords reader(text, GuessSeparator(text));
  RowTicker ticker(options.progress);
  // Columns the header does not name are found from the first rows' cells.
  constexpr std::size_t kSampleRows = 20;
  // The header and the sample; the rows after them are read one at a time.
  std::vector<DelimitedRecord> records;
  for (DelimitedRecord record; records.size() < 1 + kSampleRows && reader.Next(record);) {
    ticker.Tick();
    if (!Blank(record)) records.push_back(std::move(record));
  }
  if (records.empty()) RefuseNoUsableRow({});
  const auto isDate = [&](const std::string& field) {
    return ParseOfferedDate(field, settings, clock).has_value();
  };
  std::size_t firstData = 0;
  int subjectColumn = -1;
  int dateColumn = -1;
  const auto& first = records.front().fields;
  if (records.size() > 1 && std::none_of(first.begin(), first.end(), isDate)) {
    firstData = 1;
    dateColumn = BestColumn(first, DateHeaderScore, -1);
    subjectColumn = BestColumn(first, SubjectHeaderScore, dateColumn);
  }
  const bool named = dateColumn >= 0 || subjectColumn >= 0;
  const std::size_t sampleEnd = std::min(records.size(), firstData + kSampleRows);
  // Wider rows further down have nothing in the sample's columns past these.
  std::size_t columns = 0;
  for (const auto& r : records) columns = std::max(columns, r.fields.size());
  if (dateColumn < 0) {
    int bestCount = 0;
    for (std::size_t c = 0; c < columns; ++c) {
      int count = 0;
      for (std::size_t r = firstData; r < sampleEnd; ++r) {
        count += isDate(Field(records[r], static_cast<int>(c))) ? 1 : 0;
      }
      if (count > bestCount) {
        bestCount = count;
        dateColumn = static_cast<int>(c);
      }
    }
  }
  if (subjectColumn < 0) {
    int bestCount = -1;
    for (std::size_t c = 0; c < columns; ++c) {
      if (static_cast<int>(c) == dateColumn) continue;
      int count = 0;
      bool any = false;
      for (std::size_t r = firstData; r < sampleEnd; ++r) {
        const std::string& cell = Field(records[r], static_cast<int>(c));
        any = any || !Trim(cell).empty();
        count += NameLike(cell) && !isDate(cell) ? 1 : 0;
      }
      if (any && count > bestCount) {
        bestCount = count;
        subjectColumn = static_cast<int>(c);
      }
    }
  }
  // A first row that names no column but has digits where the dates are is
  // a row whose date is broken, not a header.
  if (firstData == 1 && !named) {
    const std::string& cell = Field(records.front(), dateColumn);
    if (std::any_of(cell.begin(), cell.end(), IsDigit)) firstData = 0;
  }
  OfferedDates offered;
  const auto skip = [&](int line, const auto& reason) {
    AddSkipped(offered.skipped, offered.moreSkipped, line, reason);
  };
  if (dateColumn < 0 || subjectColumn < 0) {
    skip(records.front().line,
         [] { return TranslatedText("Import", "nem találom a tantárgy és a dátum oszlopát"); });
    RefuseNoUsableRow(offered.skipped);
  }
  const auto take = [&](const DelimitedRecord& record) {
    const std::string subject = OneLine(Field(record, subjectColumn));
    const std::string_view dateText = Trim(Field(record, dateColumn));
    if (subject.empty()) {
      skip(record.line, [] { return TranslatedText("Import", "hiányzik a tantárgy neve"); });
      return;
    }
    if (dateText.empty()) {
      skip(record.line, [] { return TranslatedText("Import", "hiányzik a dátum"); });
      return;
    }
    const auto date = ParseOfferedDate(dateText, settings, clock);
    if (!date) {
      skip(record.line, [&] {
        return FillIn(TranslatedText("Import", "a dátum nem értelmezhető: %1"),
                      {OneLine(dateText)});
      });
      return;
    }
    if (!InYears(*date, options)) {
      skip(record.line, [&] {
        return FillIn(TranslatedText("Import", "a dátum nincs a terv éveiben (%1–%2): %3"),
                      {std::to_string(options.firstYear), std::to_string(options.lastYear),
                       OneLine(dateText)});
      });
      return;
    }
    offered.dates.push_back({record.line, subject, *date});
  };
  for (std::size_t r = firstData; r < records.size(); ++r) take(records[r]);
  records = {};
  for (DelimitedRecord record; reader.Next(record);) {
    ticker.Tick();
    if (!Blank(record)) take(record);
  }
  return offered;
}

bool ValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF)
      length = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
      length = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
      length = 4, min = 0x10000;
    else
      return false;
    if (i + length > text.size()) return false;
    unsigned code = c & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace

std::optional<DaySerial> ParseOfferedDate(std::string_view text, const FormatSettings& settings,
                                          const Clock& clock) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (const auto iso = IsoDate(text)) return *iso;
  if (const auto dotted = DottedDate(text)) return *dotted;
  if (const auto date = UserDate(text, settings, clock)) return date;
  // A time of day after the date: its last blank-separated words with a ':'.
  const std::size_t blank = text.find(' ');
  if (blank != std::string_view::npos && text.find(':', blank) != std::string_view::npos) {
    std::size_t end = text.size();
    while (true) {
      const std::size_t cut = text.rfind(' ', end - 1);
      if (cut == std::string_view::npos || cut == 0) break;
      const std::string_view before = Trim(text.substr(0, cut));
      if (const auto date = UserDate(before, settings, clock)) return date;
      end = cut;
    }
  }
  return std::nullopt;
}

OfferedDates ReadOfferedDates(std::string_view bytes, const FormatSettings& settings,
                              const ImportOptions& options) {
  if (bytes.size() > kMaxImportFileBytes) {
    throw ImportRefusedError(
        TranslatedText("Import", "A fájl túl nagy: legfeljebb 16 MiB olvasható be."));
  }
  if (bytes.find('\0') != std::string_view::npos) {
    throw ImportRefusedError(
        TranslatedText("Import", "A fájl nem szöveg: nulla bájtot tartalmaz."));
  }
  if (!ValidUtf8(bytes)) {
    throw ImportRefusedError(TranslatedText("Import", "A fájl nem UTF-8 kódolású szöveg."));
  }
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  const Clock& clock = options.clock != nullptr ? *options.clock : SystemClock();
  if (!LooksLikeCalendar(bytes)) {
    std::string unmarked;
    if (bytes.find(kByteOrderMark) != std::string_view::npos) {
      unmarked = WithoutLineStartMarks(bytes);
      bytes = unmarked;
    }
    OfferedDates offered = ReadTable(bytes, settings, options, clock);
    if (offered.dates.empty()) RefuseNoUsableRow(offered.skipped);
    return offered;
  }
  const CalendarContents calendar =
      ReadCalendarEvents(bytes, {options.firstYear, options.lastYear, kMaxImportRecurrences,
                                 options.zones, options.progress});
  OfferedDates offered;
  offered.skipped = calendar.skipped;
  offered.moreSkipped = calendar.moreSkipped;
  for (const CalendarEvent& event : calendar.events) {
    for (const CivilDate& day : event.dates) {
      offered.dates.push_back(
          {event.line, OneLine(event.subject), EncodeDate(day.year, day.month, day.day)});
    }
  }
  if (offered.dates.empty()) RefuseNoUsableRow(offered.skipped);
  return offered;
}

OfferedDates ReadOfferedDatesFile(const std::string& path, const FormatSettings& settings,
                                  const ImportOptions& options) {
  // One byte past the limit tells a file that is too large, also from a pipe.
  const std::string bytes = ReadFileBytes(path, kMaxImportFileBytes);
  return ReadOfferedDates(bytes, settings, options);
}

int ImportProposal::newSubjectCount() const {
  return static_cast<int>(std::count_if(subjects.begin(), subjects.end(),
                                        [](const SubjectImport& s) { return s.slot == 0; }));
}

int ImportProposal::dateCount() const {
  int count = 0;
  for (const SubjectImport& s : subjects) count += static_cast<int>(s.dates.size());
  return count;
}

ImportProposal ProposeImport(const OfferedDates& offered, const Plan& plan,
                             const std::vector<std::string>& names) {
  std::map<std::string, int> slots;
  for (std::size_t i = 0; i < names.size(); ++i) slots.emplace(names[i], static_cast<int>(i) + 1);
  int planDates = 0;
  for (std::size_t i = 1; i <= names.size(); ++i) {
    planDates += std::max(plan.candidateCount(static_cast<int>(i)), 0);
  }
  ImportProposal proposal;
  // The plan's limits skip lines of their own, listed beside the file's.
  std::vector<SkippedLine> skipped;
  std::int64_t moreSkipped = 0;
  std::map<std::string, std::size_t> index;
  std::vector<std::set<DaySerial>> has;
  int subjectCount = static_cast<int>(names.size());
  for (const OfferedDate& date : offered.dates) {
    auto found = index.find(date.subject);
    if (found == index.end()) {
      const auto slot = slots.find(date.subject);
      if (slot == slots.end() && subjectCount >= kMaxPlanSubjects) {
        AddSkipped(skipped, moreSkipped, date.line, [] {
          return FillIn(TranslatedText("Import", "a terv már %1 tantárgyat tartalmaz"),
                        {std::to_string(kMaxPlanSubjects)});
        });
        continue;
      }
      const int k = slot == slots.end() ? 0 : slot->second;
      if (k == 0) ++subjectCount;
      found = index.emplace(date.subject, proposal.subjects.size()).first;
      proposal.subjects.push_back({date.subject, k, {}});
      const std::vector<DaySerial> existing = plan.candidateDates(k);
      has.emplace_back(existing.begin(), existing.end());
    }
    SubjectImport& subject = proposal.subjects[found->second];
    std::set<DaySerial>& dates = has[found->second];
    if (dates.count(date.date) != 0) continue;
    if (static_cast<int>(dates.size()) >= kMaxSubjectDates) {
      AddSkipped(skipped, moreSkipped, date.line, [] {
        return FillIn(TranslatedText("Import", "a tantárgynak már %1 dátuma van"),
                      {std::to_string(kMaxSubjectDates)});
      });
      continue;
    }
    if (planDates >= kMaxPlanDates) {
      AddSkipped(skipped, moreSkipped, date.line, [] {
        return FillIn(TranslatedText("Import", "a terv már %1 dátumot tartalmaz"),
                      {std::to_string(kMaxPlanDates)});
      });
      continue;
    }
    dates.insert(date.date);
    subject.dates.push_back(date.date);
    ++planDates;
  }
  std::erase_if(proposal.subjects,
                [](const SubjectImport& s) { return s.slot != 0 && s.dates.empty(); });
  // Each list is in line order and holds the first lines of its own, so the
  // first of both together are among them.
  std::vector<SkippedLine> all = offered.skipped;
  all.insert(all.end(), std::make_move_iterator(skipped.begin()),
             std::make_move_iterator(skipped.end()));
  std::stable_sort(all.begin(), all.end(),
                   [](const SkippedLine& a, const SkippedLine& b) { return a.line < b.line; });
  const std::size_t listed = std::min(all.size(), kListedSkippedLines);
  for (std::size_t i = 0; i < listed; ++i) {
    proposal.skipped.push_back(FillIn(TranslatedText("Import", "%1. sor: %2"),
                                      {std::to_string(all[i].line), all[i].reason}));
  }
  proposal.moreSkipped =
      offered.moreSkipped + moreSkipped + static_cast<std::int64_t>(all.size() - listed);
  return proposal;
}

void ApplyImport(Plan& plan, std::vector<std::string>& names, const ImportProposal& proposal) {
  for (const SubjectImport& subject : proposal.subjects) {
    int slot = subject.slot;
    if (slot == 0) {
      names.push_back(subject.name);
      slot = static_cast<int>(names.size());
      plan.SetCandidateCount(slot, 0);
      plan.SetPrepDays(slot, 0);
    }
    int count = std::max(plan.candidateCount(slot), 0);
    for (const DaySerial date : subject.dates) plan.SetCandidateDate(slot, ++count, date);
    plan.SetCandidateCount(slot, count);
  }
}

std::vector<std::string> DescribeImport(const ImportProposal& proposal,
                                        const FormatSettings& settings) {
  std::vector<std::string> lines;
  if (proposal.empty()) lines.push_back(TranslatedText("Import", "Nincs új dátum."));
  for (const SubjectImport& subject : proposal.subjects) {
    const std::string count = std::to_string(subject.dates.size());
    lines.push_back(
        subject.slot == 0
            ? FillIn(TranslatedText("Import", "%1 (új tantárgy): %2 dátum"), {subject.name, count})
            : FillIn(TranslatedText("Import", "%1: %2 dátum"), {subject.name, count}));
    for (const DaySerial date : subject.dates) lines.push_back("  " + DateToStr(date, settings));
  }
  if (proposal.skippedCount() != 0) {
    lines.push_back(FillIn(TranslatedText("Import", "Kihagyott sorok: %1"),
                           {std::to_string(proposal.skippedCount())}));
    for (const std::string& line : proposal.skipped) lines.push_back("  " + line);
    if (proposal.moreSkipped != 0) {
      lines.push_back("  " + FillIn(TranslatedText("Import", "… és még %1 kihagyott sor"),
                                    {std::to_string(proposal.moreSkipped)}));
    }
  }
  return lines;
}

}  // namespace dorvena

/*
 * Prepares what schedule lines are copied from. Dates read from the plan can be turned into cell
 * texts once, and the ScheduleLines constructor packs such texts into one padded table a subject,
 * so that writing a line needs only copies.
 */
#include "search/schedule_lines.h"

#include <algorithm>

#include "plan/plan.h"
#include "platform/runtime/textfile.h"

namespace dorvena {

void WriteHeaderLine(TextWriter& out, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    out.Write(name);
    out.Write(" ");
  }
  out.WriteLine();
}

std::vector<std::vector<DaySerial>> CandidateDatesOf(const Plan& plan, int n) {
  // A negative n gives an empty list; unclamped it would convert to an enormous size.
  std::vector<std::vector<DaySerial>> dates(std::max(n, 0));
  for (int k = 0; k < n; ++k) dates[k] = plan.candidateDates(k + 1);
  return dates;
}

std::vector<int> PrepDaysOf(const Plan& plan, int n) {
  std::vector<int> days(std::max(n, 0));
  for (int k = 0; k < n; ++k) days[k] = plan.prepDays(k + 1);
  return days;
}

std::vector<std::vector<std::string>> DateTextsOf(const std::vector<std::vector<DaySerial>>& dates,
                                                  const FormatSettings& settings) {
  std::vector<std::vector<std::string>> texts(dates.size());
  for (std::size_t k = 0; k < dates.size(); ++k) {
    texts[k].reserve(dates[k].size());
    for (DaySerial date : dates[k]) texts[k].push_back(DateToStr(date, settings));
  }
  return texts;
}

ScheduleLines::ScheduleLines(const std::vector<std::vector<std::string>>& dateTexts)
    : n_(dateTexts.size()), subjects_(n_), starts_(n_ + 1, 0), previous_(n_, 0) {
  std::size_t longest = 2 + kShortText;
  for (std::size_t k = 0; k < n_; ++k) {
    Texts& t = subjects_[k];
    for (const auto& text : dateTexts[k]) t.slot = std::max(t.slot, text.size() + 1);
    // Short texts share the 32-byte slot that lets Line copy a fixed size without reading past the
    // table: 10-character dates need 11 bytes, so three candidates take 96.
    t.slot = std::max(t.slot, kShortText);
    t.bytes.resize(t.slot * dateTexts[k].size());
    for (std::size_t j = 0; j < dateTexts[k].size(); ++j) {
      const std::string& text = dateTexts[k][j];
      std::memcpy(&t.bytes[j * t.slot], text.data(), text.size());
      t.bytes[j * t.slot + text.size()] = ' ';
      t.lengths.push_back(text.size() + 1);
    }
    // Counts the whole slot, so any choice of candidates fits.
    longest += t.slot;
  }
  line_.resize(longest);
}

}  // namespace dorvena

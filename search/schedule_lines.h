#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

class Plan;
class TextWriter;

// How a schedule is written: Generate's output file, its rewrite in another
// order and the results table's cells all take it from here, so they agree
// byte for byte.

// Large enough that writing costs few system calls, small enough to stay in
// the processor's cache while the lines are copied into it (measured: 8 MiB
// was some 10% slower on the many-schedule benchmark).
inline constexpr std::size_t kOutputBufferBytes = std::size_t{1} << 20;

// The header: each subject's name followed by one blank, then the line end.
void WriteHeaderLine(TextWriter& out, const std::vector<std::string>& names);

// dates[k][j - 1] is subject k + 1's candidate j, for subjects 1 to n.
std::vector<std::vector<DaySerial>> CandidateDatesOf(const Plan& plan, int n);
// days[k] is subject k + 1's preparation days, for subjects 1 to n.
std::vector<int> PrepDaysOf(const Plan& plan, int n);
// texts[k][j] is the date text of dates[k][j], as a cell shows it.
std::vector<std::vector<std::string>> DateTextsOf(const std::vector<std::vector<DaySerial>>& dates,
                                                  const FormatSettings& settings);

// A schedule's line: each subject's date text followed by one blank, then
// CR LF. Lines that follow each other in lexicographic order, as the search
// finds them, rebuild only the tail from the first changed subject.
class ScheduleLines {
 public:
  // dateTexts[k][j] is subject k + 1's candidate j + 1 as a cell shows it;
  // they are copied, so the caller may let them go.
  explicit ScheduleLines(const std::vector<std::vector<std::string>>& dateTexts);

  // choice[k] is subject k + 1's candidate position, from 1. Valid until the
  // next call.
  std::string_view Line(std::span<const int> choice) {
    std::size_t k = 0;
    if (!first_) {
      while (k < n_ && previous_[k] == choice[k]) ++k;
    }
    first_ = false;
    char* line = line_.data();
    std::size_t at = starts_[k];
    for (; k < n_; ++k) {
      const Texts& t = subjects_[k];
      const std::size_t j = static_cast<std::size_t>(choice[k] - 1);
      starts_[k] = at;
      // A fixed-size copy is a few moves; the line has room for the overrun.
      if (t.slot == kShortText) {
        std::memcpy(line + at, &t.bytes[j * kShortText], kShortText);
      } else {
        std::memcpy(line + at, &t.bytes[j * t.slot], t.lengths[j]);
      }
      at += t.lengths[j];
      previous_[k] = choice[k];
    }
    starts_[n_] = at;
    line[at] = '\r';
    line[at + 1] = '\n';
    return std::string_view(line, at + 2);
  }

 private:
  static constexpr std::size_t kShortText = 32;
  // A subject's date texts, each followed by its blank, in slots of one size.
  struct Texts {
    std::size_t slot = 0;
    std::vector<char> bytes;
    std::vector<std::size_t> lengths;
  };

  std::size_t n_;
  std::vector<Texts> subjects_;
  std::vector<std::size_t> starts_;  // where subject k's text begins in line_
  std::vector<int> previous_;
  std::string line_;
  bool first_ = true;
};

}  // namespace dorvena

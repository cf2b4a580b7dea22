#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dates.h"
#include "platform/runtime/textfile.h"
#include "search/date_counts.h"
#include "search/generate_progress.h"
#include "search/search.h"

namespace dorvena {

class MessageSink;
class Plan;

struct GenerateOutcome {
  std::int64_t schedules = 0;
  // At least one schedule: the results window opens, after the message.
  bool showResults = false;
  // The user said no to a large output: nothing was stored or written.
  bool declined = false;
  SearchState search;
};

// Whoever keeps the schedules as Generate finds them, such as the results
// grid's store. Generate itself keeps none, so its memory does not grow with
// the number of schedules.
class ScheduleObserver {
 public:
  virtual ~ScheduleObserver() = default;
  // Once the header line is written: the subjects of this run.
  virtual void Start(std::vector<std::string> names) = 0;
  // Once the plan is committed: texts[k] are subject k + 1's date texts.
  virtual void SetCandidateTexts(std::vector<std::vector<std::string>> texts) = 0;
  // Just before the texts: dates[k] are subject k + 1's candidate days.
  virtual void SetCandidateDates(std::vector<std::vector<DaySerial>> /*dates*/) {}
  // With the dates: days[k] are subject k + 1's preparation days.
  virtual void SetPrepDays(std::vector<int> /*days*/) {}
  // choice[k] is subject k + 1's 1-based candidate position.
  virtual void AddSchedule(std::span<const int> choice) = 0;
};

// The "Generate!" command's inputs. names are the subject selector's entries
// (their count is the number of subjects); prepBoxText is the
// preparation-days box.
struct GenerateRequest {
  std::vector<std::string> names;
  std::string prepBoxText;
  std::string outputFileName;
  FormatSettings settings;
  MessageSink* messages = nullptr;
  ScheduleObserver* keep = nullptr;  // may be null
  // When it holds true, the search ends after the schedule being written:
  // the file keeps every schedule so far and gets no end line. May be null.
  const std::atomic<bool>* stop = nullptr;
  // The schedules written so far, for a progress display. May be null.
  std::atomic<std::int64_t>* found = nullptr;
  // The program's setting, never the plan's: the plan file knows none.
  PrepDaysRule rule = PrepDaysRule::ListOrder;
  // Started afresh once the plan is committed, then counts every schedule
  // written, also those no observer keeps. May be null.
  DateCounts* dateCounts = nullptr;
  // How far the search has got and the bytes written, for a progress
  // display. May be null.
  GenerateProgress* progress = nullptr;
  // The count made of this plan just before, when there was one: the share
  // done goes by it. May be null.
  const ScheduleCount* count = nullptr;
};

// Where the schedules of a run go: their lines to the output file, each
// schedule to the observer, and the end line and the message once the search
// is over.
class ScheduleOutput {
 public:
  ScheduleOutput(TextWriter& out, MessageSink& messages, ScheduleObserver* keep,
                 DateCounts* counts = nullptr)
      : out(out), keep(keep), counts(counts), messages_(messages) {}
  // A schedule whose line is written: counted, then kept. Counted first, as
  // the observer may throw once it has kept it.
  void Keep(std::span<const int> choice) {
    if (counts) counts->Add(choice);
    if (keep) keep->AddSchedule(choice);
  }
  // The search's end report in pass `pass`, after pass - 1 schedules: the end
  // line now, the message once the file is whole (ShowOutcome).
  void End(std::int64_t pass);
  // The search was stopped after `found` schedules.
  void Stopped(std::int64_t found);
  // What End had to say, once the file is closed.
  void ShowOutcome();

  TextWriter& out;
  ScheduleObserver* const keep;
  DateCounts* const counts;

 private:
  MessageSink& messages_;
  std::string outcome_;
};

// The part of Generate that may vary: the search, and how a schedule's line
// is written. Everything else (the box, the file, the header, the commit, the
// candidate texts, the end) is Generate's own, so a benchmark against another
// engine measures the same command.
class GenerateEngine {
 public:
  virtual ~GenerateEngine() = default;
  virtual std::size_t outputBufferBytes() const = 0;
  virtual TextWriter::Mode outputMode() const = 0;
  // dateTexts[k][j] is subject k + 1's candidate j + 1 as a cell shows it;
  // an engine takes them whole and may let them go once it has what it needs.
  virtual void Search(const Plan& plan, const GenerateRequest& request,
                      std::vector<std::vector<std::string>> dateTexts, ScheduleOutput& output,
                      SearchState& state) const = 0;
};

// Failures of the output file throw EInOutError where they happen: one at the
// open leaves the plan uncommitted and the observer untouched.
// What a stopped Generate says: "Leállítva: N megoldást találtam."
std::string StoppedMessage(std::int64_t found);

GenerateOutcome Generate(Plan& plan, const GenerateRequest& request);
GenerateOutcome Generate(Plan& plan, const GenerateRequest& request, const GenerateEngine& engine);

inline constexpr std::string_view kNoScheduleMessage = "Sajnos nincs megoldasa a feladatnak.";
inline constexpr std::string_view kNoScheduleLine = "Sajnos nincs megoldása a feladatnak";
inline constexpr std::string_view kSchedulesFoundSuffix = " megoldást találtam!";

}  // namespace dorvena

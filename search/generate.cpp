#include "search/generate.h"

#include <algorithm>
#include <new>
#include <utility>

#include "plan/plan.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"
#include "platform/runtime/textfile.h"
#include "platform/runtime/translation.h"
#include "results/out_of_memory.h"
#include "search/schedule_lines.h"

namespace dorvena {

namespace {

// Writes each schedule as one output line and hands it to the observer.
class ScheduleWriter final : public SearchReports {
 public:
  ScheduleWriter(ScheduleOutput& output, const std::vector<std::vector<std::string>>& dateTexts,
                 std::atomic<std::int64_t>* found, GenerateProgress* progress,
                 const ScheduleCount* count)
      : output_(output),
        found_(found),
        progress_(progress),
        out_(output.out),
        lines_(dateTexts),
        position_(CountsOf(dateTexts), count) {}

  void Schedule(std::int64_t number, std::span<const int> choice) override {
    const std::size_t bytes = lines_.Write(choice, out_);
    // After the line: the store fails only once the schedule is in it too,
    // so the file and the table hold the same schedules.
    output_.Keep(choice);
    Written(number, choice, bytes);
  }

  // Without an observer each line is a few moves: the subjects before the
  // last stay as the first line has them.
  std::size_t Schedules(std::int64_t number, std::span<int> choice,
                        std::span<const int> lastPositions,
                        const std::atomic<bool>& stop) override {
    if (output_.keep || lastPositions.empty())
      return SearchReports::Schedules(number, choice, lastPositions, stop);
    DateCounts* const counts = output_.counts;
    choice.back() = lastPositions.front();
    std::uint64_t bytes = lines_.Write(choice, out_);
    const auto next = [&](int position, std::size_t size) {
      bytes += size;
      if (counts) {
        choice.back() = position;
        counts->Add(choice);
      }
      return !stop.load(std::memory_order_relaxed);
    };
    std::size_t done = 1;
    if (next(lastPositions.front(), 0))
      done += lines_.WriteEachLast(lastPositions.subspan(1), out_, next);
    choice.back() = lastPositions[done - 1];
    Written(number + static_cast<std::int64_t>(done) - 1, choice, bytes);
    return done;
  }

  void End(std::int64_t pass) override { output_.End(pass); }

 private:
  // Schedule `number`, the last written, and the bytes since the one before.
  void Written(std::int64_t number, std::span<const int> choice, std::uint64_t bytes) {
    if (found_) found_->store(number, std::memory_order_relaxed);
    if (progress_) {
      written_ += bytes;
      progress_->bytes.store(written_, std::memory_order_relaxed);
      progress_->share.store(position_.Share(number, choice), std::memory_order_relaxed);
    }
  }

  static std::vector<int> CountsOf(const std::vector<std::vector<std::string>>& dateTexts) {
    std::vector<int> counts;
    for (const auto& texts : dateTexts) counts.push_back(static_cast<int>(texts.size()));
    return counts;
  }

  ScheduleOutput& output_;
  std::atomic<std::int64_t>* const found_;
  GenerateProgress* const progress_;
  TextWriter& out_;
  ScheduleLines lines_;
  TreePosition position_;
  std::uint64_t written_ = 0;
};

class ProgramEngine final : public GenerateEngine {
 public:
  std::size_t outputBufferBytes() const override { return kOutputBufferBytes; }
  TextWriter::Mode outputMode() const override { return TextWriter::Mode::WriteBehind; }
  void Search(const Plan& plan, const GenerateRequest& request,
              std::vector<std::vector<std::string>> dateTexts, ScheduleOutput& output,
              SearchState& state) const override {
    ScheduleWriter writer(output, dateTexts, request.found, request.progress, request.count);
    // The writer has its own copy; a plan of many dates must not hold two.
    dateTexts.clear();
    SearchOptions options;
    options.stop = request.stop;
    options.rule = request.rule;
    RunSearch(plan, static_cast<int>(request.names.size()), state, writer, options);
  }
};

}  // namespace

void ScheduleOutput::End(std::int64_t pass) {
  const std::int64_t found = pass - 1;
  if (found == 0) {
    outcome_ = kNoScheduleMessage;
    out.Write(kNoScheduleLine);
  } else {
    outcome_ = IntToStr(found) + std::string(kSchedulesFoundSuffix);
  }
}

void ScheduleOutput::ShowOutcome() {
  if (!outcome_.empty()) messages_.ShowMessage(std::exchange(outcome_, {}));
}

std::string StoppedMessage(std::int64_t found) {
  return FillIn(TranslatedText("Generate", "Leállítva: %1 megoldást találtam."), {IntToStr(found)});
}

void ScheduleOutput::Stopped(std::int64_t found) { messages_.ShowMessage(StoppedMessage(found)); }

GenerateOutcome Generate(Plan& plan, const GenerateRequest& request) {
  return Generate(plan, request, ProgramEngine());
}

GenerateOutcome Generate(Plan& plan, const GenerateRequest& request, const GenerateEngine& engine) {
  MessageSink& messages = *request.messages;
  StorePrepDaysFromBox(plan, request.prepBoxText, messages);
  TextWriter out(request.outputFileName, engine.outputBufferBytes(), engine.outputMode());
  GenerateOutcome outcome;
  try {
    WriteHeaderLine(out, request.names);
    if (request.keep) request.keep->Start(request.names);
    plan.CommitDates();
    plan.CommitCount();

    std::vector<std::vector<DaySerial>> dates =
        CandidateDatesOf(plan, static_cast<int>(request.names.size()));
    std::vector<std::vector<std::string>> dateTexts = DateTextsOf(dates, request.settings);
    if (request.dateCounts) request.dateCounts->Start(dates);
    // Only an observer that keeps the schedules gets a copy of the texts.
    if (request.keep) {
      request.keep->SetPrepDays(PrepDaysOf(plan, static_cast<int>(request.names.size())));
      request.keep->SetCandidateDates(std::move(dates));
      request.keep->SetCandidateTexts(dateTexts);
    }

    ScheduleOutput output(out, messages, request.keep, request.dateCounts);
    engine.Search(plan, request, std::move(dateTexts), output, outcome.search);
    out.Close();
    outcome.schedules = std::max<std::int64_t>(outcome.search.solutionCounter - 1, 0);
    outcome.showResults = outcome.search.solutionCounter > 1;
    // Once the file is whole and closed: a failure there is said alone.
    output.ShowOutcome();
    if (outcome.search.stopped) output.Stopped(outcome.schedules);
  } catch (const std::bad_alloc&) {
    // The writer's destructor still flushes and closes the file.
    throw OutOfMemoryError();
  }
  return outcome;
}

}  // namespace dorvena

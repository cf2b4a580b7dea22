#include "search/generate.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "plan/plan.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"
#include "platform/runtime/textfile.h"
#include "platform/runtime/translation.h"
#include "search/results_store.h"

namespace dorvena {

namespace {

// Large enough that writing costs few system calls, small enough to stay in
// the processor's cache while the lines are copied into it (measured: 8 MiB
// was some 10% slower on the many-schedule benchmark).
constexpr std::size_t kOutputBufferBytes = std::size_t{1} << 20;

// Writes each schedule as one output line and hands it to the observer.
// Lines follow each other in lexicographic order, so only the tail from the
// first changed subject is rebuilt.
class ScheduleWriter final : public SearchReports {
 public:
  ScheduleWriter(ScheduleOutput& output, const std::vector<std::vector<std::string>>& lineTexts,
                 std::atomic<std::int64_t>* found)
      : output_(output),
        found_(found),
        out_(output.out),
        keep_(output.keep),
        n_(lineTexts.size()),
        subjects_(n_),
        starts_(n_ + 1, 0),
        previous_(n_, 0) {
    std::size_t longest = 2 + kShortText;
    for (std::size_t k = 0; k < n_; ++k) {
      Texts& t = subjects_[k];
      for (const auto& text : lineTexts[k]) t.slot = std::max(t.slot, text.size());
      t.slot = std::max(t.slot, kShortText);
      t.bytes.resize(t.slot * lineTexts[k].size());
      for (std::size_t j = 0; j < lineTexts[k].size(); ++j) {
        std::memcpy(&t.bytes[j * t.slot], lineTexts[k][j].data(), lineTexts[k][j].size());
        t.lengths.push_back(lineTexts[k][j].size());
      }
      longest += t.slot;
    }
    line_.resize(longest);
  }

  void Schedule(std::int64_t number, std::span<const int> choice) override {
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
    out_.Write(std::string_view(line, at + 2));
    // After the line: the store fails only once the schedule is in it too,
    // so the file and the table hold the same schedules.
    if (keep_) keep_->AddSchedule(choice);
    if (found_) found_->store(number, std::memory_order_relaxed);
  }

  void End(std::int64_t pass) override { output_.End(pass); }

 private:
  ScheduleOutput& output_;
  std::atomic<std::int64_t>* const found_;
  TextWriter& out_;
  ScheduleObserver* const keep_;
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

class ProgramEngine final : public GenerateEngine {
 public:
  std::size_t outputBufferBytes() const override { return kOutputBufferBytes; }
  TextWriter::Mode outputMode() const override { return TextWriter::Mode::WriteBehind; }
  void Search(const Plan& plan, const GenerateRequest& request,
              std::vector<std::vector<std::string>> lineTexts, ScheduleOutput& output,
              SearchState& state) const override {
    ScheduleWriter writer(output, lineTexts, request.found);
    // The writer has its own copy; a plan of many dates must not hold two.
    lineTexts.clear();
    SearchOptions options;
    options.stop = request.stop;
    RunSearch(plan, static_cast<int>(request.names.size()), state, writer, options);
  }
};

}  // namespace

void ScheduleOutput::End(std::int64_t pass) {
  const std::int64_t found = pass - 1;
  if (found == 0) {
    messages_.ShowMessage(std::string(kNoScheduleMessage));
    out.Write(kNoScheduleLine);
  } else {
    messages_.ShowMessage(IntToStr(found) + std::string(kSchedulesFoundSuffix));
  }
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
    for (const std::string& name : request.names) {
      out.Write(name);
      out.Write(" ");
    }
    out.WriteLine();
    if (request.keep) request.keep->Start(request.names);
    plan.CommitDates();
    plan.CommitCount();

    const int n = static_cast<int>(request.names.size());
    // The cells' texts only for an observer that keeps them.
    std::vector<std::vector<std::string>> cellTexts(request.keep ? n : 0), lineTexts(n);
    for (int k = 0; k < n; ++k) {
      const int count = plan.candidateCount(k + 1);
      lineTexts[k].reserve(std::max(count, 0));
      if (request.keep) cellTexts[k].reserve(std::max(count, 0));
      for (int j = 1; j <= count; ++j) {
        std::string text = DateToStr(plan.candidateDate(k + 1, j), request.settings);
        lineTexts[k].push_back(text + " ");
        if (request.keep) cellTexts[k].push_back(std::move(text));
      }
    }
    if (request.keep) {
      std::vector<std::vector<DaySerial>> dates(n);
      for (int k = 0; k < n; ++k) dates[k] = plan.candidateDates(k + 1);
      request.keep->SetCandidateDates(std::move(dates));
      request.keep->SetCandidateTexts(std::move(cellTexts));
    }

    ScheduleOutput output(out, messages, request.keep);
    engine.Search(plan, request, std::move(lineTexts), output, outcome.search);
    out.Close();
    outcome.schedules = std::max<std::int64_t>(outcome.search.solutionCounter - 1, 0);
    outcome.showResults = outcome.search.solutionCounter > 1;
    // Once the file is whole and closed.
    if (outcome.search.stopped) output.Stopped(outcome.schedules);
  } catch (const std::bad_alloc&) {
    // The writer's destructor still flushes and closes the file.
    throw OutOfMemoryError();
  }
  return outcome;
}

}  // namespace dorvena

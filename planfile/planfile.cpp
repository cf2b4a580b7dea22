/*
 * Turns a plan into lines of text and back, in five sections: the number of subjects, their names,
 * their date counts, their dates and their preparation days. ReadPlan and WriteSections have to
 * agree on this order and on the filler line of a subject without dates. Dates are collected as
 * text first and converted later, because the format to read them with may depend on all of them.
 * Limits are checked as soon as each count is read, before anything is stored for it.
 */
#include "planfile/planfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "platform/runtime/integers.h"
#include "platform/runtime/textfile.h"
#include "platform/runtime/translation.h"

namespace dorvena {

namespace {

// Line numbers are those of the layout the writer produces; blank lines that a
// hand edit put before a number are not counted.
std::string LimitMessage(int line, int count, const char* pattern, int limit) {
  return FillIn(TranslatedText("PlanFile", pattern),
                {IntToStr(line), IntToStr(count), IntToStr(limit)});
}

constexpr char kTooManySubjects[] = DORVENA_TRANSLATE_NOOP(
    "PlanFile", "%1. sor: %2 tantárgy van, több a megengedett %3 tantárgynál");
constexpr char kTooManySubjectDates[] = DORVENA_TRANSLATE_NOOP(
    "PlanFile", "%1. sor: egy tantárgynak %2 dátuma van, több a megengedett %3 dátumnál");
constexpr char kTooManyDates[] = DORVENA_TRANSLATE_NOOP(
    "PlanFile", "%1. sor: összesen %2 dátum van, több a megengedett %3 dátumnál");

bool ReadsBackAs(const std::string& text, DaySerial date, const FormatSettings& settings,
                 const Clock& clock) {
  // A text that cannot be read gives an empty optional, which equals no date, so it counts as not
  // reading back.
  return TryStrToDate(text, settings, clock) == date;
}

// A pattern that does not read back at all is written as it always was.
std::string StoredDateText(DaySerial date, const FormatSettings& settings, const Clock& clock) {
  std::string text = DateToStr(date, settings);
  // Under a pattern with a two-digit year, 1890 is written as 90, which the reader takes for a
  // year near the clock's; such a date goes on to the four-digit form.
  if (ReadsBackAs(text, date, settings, clock)) return text;
  FormatSettings fourDigits = settings;
  fourDigits.shortDateFormat = FourDigitYearPattern(settings.shortDateFormat);
  std::string full = DateToStr(date, fourDigits);
  // Checked with settings, not fourDigits, because the file will be read under the user's own
  // pattern.
  return ReadsBackAs(full, date, settings, clock) ? full : text;
}

void WriteSections(TextWriter& out, const Plan& plan, const std::vector<std::string>& names,
                   const FormatSettings& settings, const Clock& clock) {
  const int n = static_cast<int>(names.size());
  out.WriteLine(IntToStr(n));
  for (const auto& name : names) out.WriteLine(name);
  for (int k = 1; k <= n; ++k) out.WriteLine(IntToStr(plan.candidateCount(k)));
  for (int k = 1; k <= n; ++k) {
    const int count = plan.candidateCount(k);
    // A subject without dates still takes one line, which ReadPlan skips. Counts of 2, 0 and 1
    // thus give four lines: two dates, a 0 and one date.
    if (count == 0) out.WriteLine("0");
    for (int j = 1; j <= count; ++j) {
      out.WriteLine(StoredDateText(plan.candidateDate(k, j), settings, clock));
    }
  }
  for (int k = 1; k <= n; ++k) out.WriteLine(IntToStr(plan.prepDays(k)));
}

// Short date formats a plan may have been saved under elsewhere: the C
// locale's, Hungarian and ISO. Their separators differ, so a date text that
// one of them reads, no other does.
struct KnownDateFormat {
  const char* pattern;
  const char* separator;
};
constexpr KnownDateFormat kKnownDateFormats[] = {
    {"m/d/yy", "/"}, {"yyyy. MM. dd.", "."}, {"yyyy-MM-dd", "-"}};

// The user's settings, unless they cannot read the first date and exactly one
// known format reads every date; then that one, so the file loads as it was
// meant. Otherwise the user's, whose failure is then the error to show.
FormatSettings DateSettingsOfFile(const std::vector<std::string>& texts, const FormatSettings& own,
                                  const Clock& clock) {
  // Only the first date decides whether the user's settings stay. If it reads and a later one does
  // not, the conversion in ReadPlan throws.
  if (texts.empty() || TryStrToDate(texts.front(), own, clock)) return own;
  std::optional<FormatSettings> reading;
  for (const auto& format : kKnownDateFormats) {
    FormatSettings known = own;
    known.shortDateFormat = format.pattern;
    known.dateSeparator = format.separator;
    const bool readsAll = std::ranges::all_of(texts, [&](const std::string& text) {
      return TryStrToDate(text, known, clock).has_value();
    });
    if (!readsAll) continue;
    // A second format that reads everything makes the choice ambiguous, so neither is used.
    if (reading) return own;
    reading = std::move(known);
  }
  return reading.value_or(own);
}

}  // namespace

PlanFileContents ReadPlan(TextReader& reader, const FormatSettings& settings, const Clock& clock) {
  PlanFileContents contents;
  const int n = reader.ReadInt();
  reader.ReadLn();
  // Only the upper limit is checked: with n zero or negative no loop below runs, and the result is
  // a plan without subjects.
  if (n > kMaxPlanSubjects) {
    throw PlanFileLimitError(LimitMessage(1, n, kTooManySubjects, kMaxPlanSubjects));
  }
  for (int k = 1; k <= n; ++k) contents.names.push_back(reader.ReadLine());

  Plan& plan = contents.plan;
  int total = 0;
  for (int k = 1; k <= n; ++k) {
    const int count = reader.ReadInt();
    reader.ReadLn();
    if (count > kMaxSubjectDates) {
      throw PlanFileLimitError(
          LimitMessage(1 + n + k, count, kTooManySubjectDates, kMaxSubjectDates));
    }
    // A negative count adds nothing, so it cannot make up for a large one elsewhere. The sum
    // cannot overflow either: it is at most kMaxPlanDates before a count of at most
    // kMaxSubjectDates is added.
    total += std::max(count, 0);
    if (total > kMaxPlanDates) {
      throw PlanFileLimitError(LimitMessage(1 + n + k, total, kTooManyDates, kMaxPlanDates));
    }
    plan.SetCandidateCount(k, count);
  }
  std::vector<std::string> dateTexts;
  for (int k = 1; k <= n; ++k) {
    const int count = plan.candidateCount(k);
    // Skips the filler line that WriteSections puts in for a subject without dates.
    if (count == 0) reader.ReadLn();
    for (int j = 1; j <= count; ++j) dateTexts.push_back(reader.ReadLine());
  }
  const FormatSettings dateSettings = DateSettingsOfFile(dateTexts, settings, clock);
  // One iterator runs through the flat list in the same order of subjects and positions in which
  // it was filled, so each text returns to its own slot.
  auto text = dateTexts.cbegin();
  for (int k = 1; k <= n; ++k) {
    for (int j = 1; j <= plan.candidateCount(k); ++j) {
      plan.SetCandidateDate(k, j, StrToDate(*text++, dateSettings, clock));
    }
  }
  for (int k = 1; k <= static_cast<int>(contents.names.size()); ++k) {
    const int days = reader.ReadInt();
    reader.ReadLn();
    plan.SetPrepDays(k, days);
  }
  return contents;
}

PlanFileContents ReadPlanFile(const std::string& path, const FormatSettings& settings,
                              const Clock& clock, Links links) {
  try {
    TextReader reader(path, kMaxPlanFileBytes, links);
    return ReadPlan(reader, settings, clock);
  } catch (const TextFileTooLargeError& e) {
    // Gives a file that is too long the same exception type as a count past the limits, so a
    // caller handles one type for both.
    throw PlanFileLimitError(e.Message());
  }
}

void WritePlanFile(const std::string& path, const Plan& plan, const std::vector<std::string>& names,
                   const FormatSettings& settings, const Clock& clock, Links links) {
  if (path.empty()) throw EInOutError(kFileNotOpenForOutput);
  FileReplacement file(path, links);
  TextWriter out(file.writePath());
  WriteSections(out, plan, names, settings, clock);
  // The order matters: the new content must be complete and on the disk before Commit puts it in
  // the old file's place. An exception up to here means Commit is not reached.
  out.Close(/*durable=*/true);
  file.Commit();
}

void RefuseOutputOverPlan(const std::string& planPath, const std::string& outputPath) {
  struct stat plan, output;
  // An output that does not exist yet fails stat and cannot be the plan file. stat follows links,
  // so a symbolic link to the plan is recognized as the plan.
  if (stat(planPath.c_str(), &plan) != 0 || stat(outputPath.c_str(), &output) != 0) return;
  if (plan.st_dev == output.st_dev && plan.st_ino == output.st_ino) {
    throw Exception(TranslatedText("PlanFile", kOutputIsPlanFileMessage));
  }
}

}  // namespace dorvena

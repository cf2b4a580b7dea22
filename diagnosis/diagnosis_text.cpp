/*
 * Turns a finished Diagnosis into sentences in the user's language. DescribeDiagnosis chooses the
 * texts by verdict, small helpers build labels, lists, limits and clauses, and FillDiagnosisText
 * supplies the wording for them. Filled texts are passed on as arguments of larger ones, so a date
 * may end up inside a clause, the clause in a list and the list in a sentence. OffersOf returns
 * the changes behind the offer sentences, so the two must agree in number and order.
 */
#include "diagnosis/diagnosis_text.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "diagnosis/diagnosis.h"
#include "platform/runtime/integers.h"

namespace dorvena {

// Only the pattern is scanned for placeholders; arguments are copied in whole, so a subject name
// holding "%1" stays as it is.
std::string FillDiagnosisText(DiagnosisText text, std::initializer_list<std::string_view> args) {
  // The enumerator's value is the index into the table. The string is kept in a variable because
  // pattern only views it.
  const std::string translated =
      TranslatedText("Diagnosis", kDiagnosisTexts[static_cast<std::size_t>(text)].text);
  const std::string_view pattern = translated;
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A placeholder is a % and one digit from 1 to 9, so "%10" reads as argument 1 followed by a
    // "0". A % before anything else is copied like other characters.
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t index = static_cast<std::size_t>(pattern[++i] - '1');
      // A placeholder numbered beyond the given arguments leaves nothing in the text.
      if (index < args.size()) out += *(args.begin() + index);
    } else if (c == '.' && !out.empty() && out.back() == '.') {
      // This looks at the output and not at where the last period came from, so periods in a row
      // within a pattern also shrink to one.
      continue;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

using Text = DiagnosisText;

std::string Number(std::int64_t value) {
  // IntToStr is 32-bit; the counts of a large plan are not.
  return std::to_string(value);
}

// A name in quotes, so that one with "és" or a comma in it reads as one.
std::string Label(const std::vector<std::string>& names, int k) {
  // k counts from 1. A subject beyond the end of names is treated like one with an empty name and
  // is called by its number.
  const std::string name = k - 1 < static_cast<int>(names.size()) ? names[k - 1] : std::string();
  if (name.empty()) return FillDiagnosisText(Text::SubjectNumber, {IntToStr(k)});
  // A name that several subjects share gets the subject's number too: if subjects 2 and 5 are both
  // "Fizika", the first reads "„Fizika” (2. tantárgy)".
  const auto same = std::count(names.begin(), names.end(), name);
  return same > 1 ? FillDiagnosisText(Text::NumberedName, {name, IntToStr(k)})
                  : FillDiagnosisText(Text::QuotedName, {name});
}

// "a", "a and b", "a, b and c" with the given last joint.
std::string Listed(const std::vector<std::string>& items, Text lastJoint, Text separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      // The last joint goes only before the final item: of three items, i = 1 gets the separator
      // and i = 2 the last joint. No items give an empty text, and one item stands alone.
      text += i + 1 == items.size() ? FillDiagnosisText(lastJoint, {})
                                    : FillDiagnosisText(separator, {});
    }
    text += items[i];
  }
  return text;
}

std::string SubjectList(const std::vector<std::string>& names, const std::vector<int>& subjects) {
  std::vector<std::string> labels;
  for (int k : subjects) labels.push_back(Label(names, k));
  return Listed(labels, Text::AndJoint, Text::ListSeparator);
}

std::string Stretch(const DayStretch& s, const FormatSettings& settings) {
  const std::string first = DateToStr(s.first, settings), last = DateToStr(s.last, settings);
  // A stretch open at both ends would be told by its last day alone here, so Change handles that
  // case before it calls this.
  if (s.openStart) return FillDiagnosisText(Text::OnOrBefore, {last});
  if (s.openEnd) return FillDiagnosisText(Text::OnOrAfter, {first});
  return FillDiagnosisText(Text::FromTo, {first, last});
}

// How long it had: "10 másodperc alatt", or until the caller stopped it.
std::string Limit(const Diagnosis& diagnosis) {
  // A stop by the caller goes first, since the time limit is then not what ended the work.
  if (diagnosis.stopped) return FillDiagnosisText(Text::UntilStopped, {});
  const long long ms = diagnosis.timeLimit.count();
  std::string seconds = Number(ms / 1000);
  if (ms % 1000 != 0) {
    // Adding 1000 keeps the leading zeros of the fraction: 50 ms gives 1050, then "050", then
    // "05", so the text is "0,05". The remainder is not zero here, so the loop below stops at a
    // digit before the string is empty.
    std::string fraction = Number(ms % 1000 + 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    seconds += FillDiagnosisText(Text::DecimalSeparator, {}) + fraction;
  }
  return FillDiagnosisText(Text::Within, {seconds});
}

// A change as a clause, without its closing period.
std::string Change(const PlanChange& change, const std::vector<std::string>& names,
                   const FormatSettings& settings) {
  const std::string subject = Label(names, change.subject);
  const std::string day = DateToStr(change.day, settings);
  const DayStretch& s = change.stretch;
  switch (change.kind) {
    case PlanChange::Kind::LowerPrepDays:
      return FillDiagnosisText(Text::FewerPrepDays,
                               {subject, IntToStr(change.prepDays), IntToStr(change.oldPrepDays)});
    // This clause names only the subject and the day. The removal that OffersOf builds is not
    // worded here but by UnusedDates in DescribeDiagnosis.
    case PlanChange::Kind::RemoveDay:
      return FillDiagnosisText(Text::SubjectDays, {subject, day});
    case PlanChange::Kind::AddDay:
      // Adding a day is worded below, where the first test that fits decides; the order of the
      // tests matters.
      break;
  }
  if (s.first == s.last) return FillDiagnosisText(Text::AddDay, {subject, day});
  // Must come before the two tests below, each of which looks at one open side only.
  if (s.openStart && s.openEnd) return FillDiagnosisText(Text::AddAnyDay, {subject, day});
  // "Or any earlier day" holds only if the offered day is the last of the stretch. With a stretch
  // up to the 10th and the 7th offered, the 8th to the 10th would be lost, so that case goes on to
  // the last return, which names the stretch.
  if (s.openStart && change.day == s.last)
    return FillDiagnosisText(Text::AddDayOrEarlier, {subject, day});
  if (s.openEnd && change.day == s.first)
    return FillDiagnosisText(Text::AddDayOrLater, {subject, day});
  return FillDiagnosisText(Text::AddDayInStretch, {subject, day, Stretch(s, settings)});
}

std::string OfferSentence(const Offer& offer, const std::vector<std::string>& names,
                          const FormatSettings& settings) {
  std::vector<std::string> clauses;
  for (const PlanChange& change : offer.changes) {
    clauses.push_back(Change(change, names, settings));
  }
  // The clauses come without a closing period and the Sentence text adds it once; after a clause
  // ending in a date such as "2027. 01. 05." no second one is written.
  return FillDiagnosisText(Text::Sentence,
                           {Listed(clauses, Text::ChangeSeparator, Text::ChangeSeparator)});
}

// "„Fizika”: 2027. 01. 05., 2027. 01. 09.; „Kémia”: 2027. 01. 07."
std::string DaysOfSubjects(const std::vector<SubjectDays>& subjects,
                           const std::vector<std::string>& names, const FormatSettings& settings) {
  std::vector<std::string> parts;
  for (const SubjectDays& s : subjects) {
    std::vector<std::string> days;
    for (DaySerial d : s.days) days.push_back(DateToStr(d, settings));
    parts.push_back(FillDiagnosisText(
        Text::SubjectDays,
        {Label(names, s.subject), Listed(days, Text::ListSeparator, Text::ListSeparator)}));
  }
  // Subjects are parted by another separator than their days, so that it stays clear where one
  // subject's days end. The period is left to the text that takes this list.
  return Listed(parts, Text::ChangeSeparator, Text::ChangeSeparator);
}

void DescribeAdvice(const Diagnosis& diagnosis, const std::vector<std::string>& names,
                    const FormatSettings& settings, DiagnosisSentences& out) {
  const Advice& advice = diagnosis.advice;
  if (!advice.offers.empty()) {
    // That a single change is not enough may be said only if all of them were checked; otherwise
    // the lead says just that none was found.
    const Text lead = !advice.together              ? Text::SingleOffers
                      : advice.singleChangesChecked ? Text::TogetherOffer
                                                    : Text::TogetherFound;
    out.before.push_back(FillDiagnosisText(lead, {}));
    for (const Offer& offer : advice.offers) {
      out.offers.push_back(OfferSentence(offer, names, settings));
    }
  } else if (!advice.singleChangesChecked) {
    // With single changes left unchecked, nothing is claimed about whether one would do.
    out.before.push_back(advice.timeRanOut
                             ? FillDiagnosisText(Text::NoChangeFound, {Limit(diagnosis)})
                             : FillDiagnosisText(Text::NothingFound, {}));
  } else if (advice.tooManyTogether) {
    // Tested before the time limit, so when both flags are set the cap on the number of changes is
    // the reason told.
    out.before.push_back(
        FillDiagnosisText(Text::TooManyTogether, {Number(kChangesTogetherAtMost)}));
  } else if (advice.timeRanOut) {
    out.before.push_back(FillDiagnosisText(Text::NoChangesTogetherInTime, {Limit(diagnosis)}));
  } else {
    out.before.push_back(FillDiagnosisText(Text::NoChangesTogether, {}));
  }
}

}  // namespace

std::vector<Offer> OffersOf(const Diagnosis& diagnosis) {
  if (diagnosis.verdict == Diagnosis::Verdict::Blocked) return diagnosis.advice.offers;
  // An undecided plan has nothing to offer, nor has one with a schedule but no day known to be
  // unused.
  if (diagnosis.verdict != Diagnosis::Verdict::Placeable || diagnosis.dates.unused.empty()) {
    return {};
  }
  // All removals form one offer, matching the single UnusedDates sentence that DescribeDiagnosis
  // writes for them.
  Offer removal;
  for (const SubjectDays& s : diagnosis.dates.unused) {
    for (DaySerial d : s.days) {
      PlanChange change;
      change.kind = PlanChange::Kind::RemoveDay;
      change.subject = s.subject;
      change.day = d;
      removal.changes.push_back(change);
    }
  }
  return {removal};
}

std::vector<std::string> DiagnosisSentences::Lines() const {
  std::vector<std::string> lines = before;
  for (std::size_t i = 0; i < offers.size(); ++i) {
    lines.push_back(std::to_string(i + 1) + ". " + offers[i]);
  }
  lines.insert(lines.end(), after.begin(), after.end());
  return lines;
}

// Only what is kept is written out, so the text is as small as the answer.
DiagnosisSentences DescribeDiagnosis(const Diagnosis& diagnosis,
                                     const std::vector<std::string>& names,
                                     const FormatSettings& settings) {
  DiagnosisSentences out;
  if (diagnosis.verdict == Diagnosis::Verdict::Placeable) {
    out.before.push_back(FillDiagnosisText(Text::ScheduleExists, {}));
    const DateUse& dates = diagnosis.dates;
    if (!dates.unused.empty()) {
      // Written even if the time ran out, as the days found by then are still in no schedule.
      out.offers.push_back(
          FillDiagnosisText(Text::UnusedDates, {DaysOfSubjects(dates.unused, names, settings)}));
    }
    if (!dates.inEvery.empty()) {
      out.after.push_back(
          FillDiagnosisText(Text::DatesInEvery, {DaysOfSubjects(dates.inEvery, names, settings)}));
    }
    if (!dates.checked) {
      out.after.push_back(FillDiagnosisText(Text::DatesUnchecked, {Limit(diagnosis)}));
    } else if (dates.unused.empty()) {
      // Said only after a complete check; an empty list from a check cut short would not prove it.
      out.after.push_back(FillDiagnosisText(Text::EveryDateUsed, {}));
    }
    return out;
  }
  if (diagnosis.verdict == Diagnosis::Verdict::Blocked) {
    DescribeAdvice(diagnosis, names, settings, out);
    // Heads the explanations below, which are appended to the same list. An undecided plan gets
    // them without this heading and without advice.
    out.after.push_back(FillDiagnosisText(Text::Reason, {}));
  }
  std::vector<std::string>& lines = out.after;
  for (int k : diagnosis.withoutDays) {
    lines.push_back(FillDiagnosisText(Text::NoDays, {Label(names, k)}));
  }
  if (diagnosis.moreWithoutDays > 0) {
    // Counts only subjects beyond those kept: of 25 without days, 20 are named above and this says
    // 5.
    lines.push_back(FillDiagnosisText(Text::MoreWithoutDays, {Number(diagnosis.moreWithoutDays)}));
  }
  for (const BlockingSet& pair : diagnosis.pairs) {
    // The order is the one BlockingPair set: the back subject is the one whose preparation days do
    // not fit, and both pair texts give those days to their second name.
    const std::string a = Label(names, pair.subjects.front());
    const std::string b = Label(names, pair.subjects.back());
    const std::string needs = IntToStr(pair.needs);
    // A widest gap of 0 means that all days of both subjects are one and the same day.
    lines.push_back(
        pair.widestGap == 0
            ? FillDiagnosisText(Text::PairOnOneDay, {a, b, needs})
            : FillDiagnosisText(Text::PairApart, {a, b, IntToStr(pair.widestGap), needs}));
  }
  if (diagnosis.morePairs > 0) {
    lines.push_back(FillDiagnosisText(Text::MorePairs, {Number(diagnosis.morePairs)}));
  }
  if (!diagnosis.pairsChecked) {
    lines.push_back(FillDiagnosisText(Text::PairsUnchecked, {Limit(diagnosis)}));
  }
  // The whole plan is tried only after all pairs were looked at, so otherwise the sentence above
  // already tells what was left open. A set kept here means the whole was decided and only the
  // narrowing was not.
  if (diagnosis.verdict == Diagnosis::Verdict::Undecided && diagnosis.sets.empty() &&
      diagnosis.pairsChecked) {
    lines.push_back(FillDiagnosisText(Text::WholeUndecided, {Limit(diagnosis)}));
  }
  for (const BlockingSet& set : diagnosis.sets) {
    const std::string members = SubjectList(names, set.subjects);
    // An undecided set may still hold subjects that play no part, so it must not get the
    // SetBlocked text, which says that the rest fit without any one of them.
    lines.push_back(diagnosis.verdict == Diagnosis::Verdict::Undecided
                        ? FillDiagnosisText(Text::SetUndecided, {members, Limit(diagnosis)})
                        : FillDiagnosisText(Text::SetBlocked, {members}));
  }
  return out;
}

}  // namespace dorvena

#include "diagnosis/diagnosis_text.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "diagnosis/diagnosis.h"
#include "platform/runtime/integers.h"

namespace dorvena {

std::string FillDiagnosisText(DiagnosisText text, std::initializer_list<std::string_view> args) {
  const std::string_view pattern = kDiagnosisTexts[static_cast<std::size_t>(text)].text;
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t index = static_cast<std::size_t>(pattern[++i] - '1');
      if (index < args.size()) out += *(args.begin() + index);
    } else if (c == '.' && !out.empty() && out.back() == '.') {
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

std::string Label(const std::vector<std::string>& names, int k) {
  const std::string name = k - 1 < static_cast<int>(names.size()) ? names[k - 1] : std::string();
  if (name.empty()) return FillDiagnosisText(Text::SubjectNumber, {IntToStr(k)});
  const auto same = std::count(names.begin(), names.end(), name);
  return same > 1 ? FillDiagnosisText(Text::NumberedName, {name, IntToStr(k)}) : name;
}

// "a", "a and b", "a, b and c" with the given last joint.
std::string Listed(const std::vector<std::string>& items, Text lastJoint) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      text += i + 1 == items.size() ? FillDiagnosisText(lastJoint, {})
                                    : FillDiagnosisText(Text::ListSeparator, {});
    }
    text += items[i];
  }
  return text;
}

std::string SubjectList(const std::vector<std::string>& names, const std::vector<int>& subjects) {
  std::vector<std::string> labels;
  for (int k : subjects) labels.push_back(Label(names, k));
  return Listed(labels, Text::AndJoint);
}

std::string Stretch(const DayStretch& s, const FormatSettings& settings) {
  const std::string first = DateToStr(s.first, settings), last = DateToStr(s.last, settings);
  if (s.openStart && !s.openEnd) return FillDiagnosisText(Text::OnOrBefore, {last});
  if (s.openEnd && !s.openStart) return FillDiagnosisText(Text::OnOrAfter, {first});
  if (s.first == s.last) return FillDiagnosisText(Text::OnDay, {first});
  return FillDiagnosisText(Text::FromTo, {first, last});
}

// How long it had: "10 másodperc alatt", or until the caller stopped it.
std::string Limit(const Diagnosis& diagnosis) {
  if (diagnosis.stopped) return FillDiagnosisText(Text::UntilStopped, {});
  const long long ms = diagnosis.timeLimit.count();
  std::string seconds = Number(ms / 1000);
  if (ms % 1000 != 0) {
    std::string fraction = Number(ms % 1000 + 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    seconds += FillDiagnosisText(Text::DecimalSeparator, {}) + fraction;
  }
  return FillDiagnosisText(Text::Within, {seconds});
}

std::string Unblocking(const BlockingSet& set, const Diagnosis& diagnosis,
                       const std::vector<std::string>& names, const FormatSettings& settings) {
  if (!set.unblockingWorkedOut)
    return FillDiagnosisText(Text::UnblockingUnknown, {Limit(diagnosis)});
  const std::string last = Label(names, set.subjects.back());
  const std::string fewer = IntToStr(set.fewerPrepDays);
  if (set.days.empty()) {
    return set.fewerPrepDays >= 0 ? FillDiagnosisText(Text::FewerOnly, {last, fewer})
                                  : FillDiagnosisText(Text::NothingUnblocks, {last});
  }
  std::vector<std::string> stretches;
  for (const DayStretch& s : set.days) stretches.push_back(Stretch(s, settings));
  const std::string days = Listed(stretches, Text::OrJoint);
  return set.fewerPrepDays >= 0 ? FillDiagnosisText(Text::DaysOrFewer, {last, days, fewer})
                                : FillDiagnosisText(Text::DaysOnly, {last, days});
}

}  // namespace

// Only what is kept is written out, so the text is as small as the answer.
std::vector<std::string> DescribeDiagnosis(const Diagnosis& diagnosis,
                                           const std::vector<std::string>& names,
                                           const FormatSettings& settings) {
  std::vector<std::string> lines;
  for (int k : diagnosis.withoutDays) {
    lines.push_back(FillDiagnosisText(Text::NoDays, {Label(names, k)}));
  }
  if (diagnosis.moreWithoutDays > 0) {
    lines.push_back(FillDiagnosisText(Text::MoreWithoutDays, {Number(diagnosis.moreWithoutDays)}));
  }
  for (const BlockingSet& pair : diagnosis.pairs) {
    const std::string a = Label(names, pair.subjects.front());
    const std::string b = Label(names, pair.subjects.back());
    const std::string needs = IntToStr(pair.needs);
    const std::string apart =
        pair.widestGap == 0
            ? FillDiagnosisText(Text::PairOnOneDay, {a, b, needs})
            : FillDiagnosisText(Text::PairApart, {a, b, IntToStr(pair.widestGap), needs});
    lines.push_back(apart + " " + Unblocking(pair, diagnosis, names, settings));
  }
  if (diagnosis.morePairs > 0) {
    lines.push_back(FillDiagnosisText(Text::MorePairs, {Number(diagnosis.morePairs)}));
  }
  if (!diagnosis.pairsChecked) {
    lines.push_back(FillDiagnosisText(Text::PairsUnchecked, {Limit(diagnosis)}));
  }
  if (diagnosis.verdict == Diagnosis::Verdict::Undecided && diagnosis.sets.empty() &&
      diagnosis.pairsChecked) {
    lines.push_back(FillDiagnosisText(Text::WholeUndecided, {Limit(diagnosis)}));
  }
  for (const BlockingSet& set : diagnosis.sets) {
    const std::string members = SubjectList(names, set.subjects);
    if (diagnosis.verdict == Diagnosis::Verdict::Undecided) {
      lines.push_back(FillDiagnosisText(Text::SetUndecided, {members, Limit(diagnosis)}));
    } else {
      lines.push_back(FillDiagnosisText(Text::SetBlocked, {members}) + " " +
                      Unblocking(set, diagnosis, names, settings));
    }
  }
  return lines;
}

}  // namespace dorvena

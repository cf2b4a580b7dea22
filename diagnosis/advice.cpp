#include "diagnosis/advice.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>

#include "diagnosis/checker.h"
#include "plan/plan.h"
#include "search/search.h"

namespace dorvena {

namespace {

// A day serial as a whole number, so that a day plus preparation days of any
// size is exact.
using Day = std::int64_t;

Day ToDay(DaySerial serial) { return static_cast<Day>(serial); }
DaySerial ToSerial(Day day) { return static_cast<DaySerial>(day); }

struct Span {
  Day first = 0;
  Day last = 0;
};

// The days a subject has, or else those of the others, or else defaultDay: what
// an offered day should lie near.
Span AnchorOf(const Plan& plan, const std::vector<int>& subjects, int k, DaySerial defaultDay) {
  std::optional<Span> own, all;
  for (int s : subjects) {
    for (DaySerial serial : plan.candidateDates(s)) {
      const Day d = ToDay(serial);
      std::optional<Span>& span = s == k ? own : all;
      span = span ? Span{std::min(span->first, d), std::max(span->last, d)} : Span{d, d};
    }
  }
  if (own) return *own;
  if (all) return *all;
  return {ToDay(defaultDay), ToDay(defaultDay)};
}

Day Distance(const Span& s, const Span& anchor) {
  return std::max({Day{0}, s.first - anchor.last, anchor.first - s.last});
}

// The day of s nearest the anchor's middle.
Day NearestDay(const Span& s, const Span& anchor) {
  const Day middle = anchor.first + (anchor.last - anchor.first) / 2;
  return std::clamp(middle, s.first, s.last);
}

std::vector<int> Sorted(std::vector<int> subjects) {
  std::sort(subjects.begin(), subjects.end());
  return subjects;
}

// Stretches of days which, given to subject k as its only day, let the
// subjects be placed: at most wanted of them, the nearest the anchor first.
// Whether a day d of k fits another subject's day e depends only on whether
// d - e, either way in time, reaches one of the two subjects' preparation
// days (and, under either rule, whether they are one day), which changes only
// at e - p + 1, e + p, e and e + 1: one search decides every day between two
// such turns, and a stretch is a run of those. After kDaySearchesAtMost searches
// only the stretches before and after every other day are tried, which fit
// whenever the others can be placed; then the answer is not complete.
// Nothing when the time ran out.
struct FoundDays {
  std::vector<Span> stretches;
  bool complete = true;
};
// Enough for a subject's nearest days on a plan of some hundred dates; a
// large plan's searches cost more than a nearer day is worth, the more so
// for each of many changes made together.
constexpr int kDaySearchesAtMost = 256;
constexpr int kDaySearchesTogetherAtMost = 32;
std::optional<FoundDays> FittingDays(const Checker& checker, const std::vector<int>& subjects,
                                     int k, const Span& anchor, std::size_t wanted,
                                     int searchesAtMost,
                                     std::optional<int> prepDays = std::nullopt) {
  const Plan& plan = checker.plan();
  const Day first = ToDay(FirstCalendarDay()), last = ToDay(LastCalendarDay());
  const Day ownPrep = prepDays ? *prepDays : plan.prepDays(k);
  std::vector<Day> turns{first};
  const auto turn = [&](Day day) {
    if (day > first && day <= last) turns.push_back(day);
  };
  for (int s : subjects) {
    if (s == k) continue;
    for (DaySerial serial : plan.candidateDates(s)) {
      const Day e = ToDay(serial);
      turn(e);
      turn(e + 1);
      for (Day p : {ownPrep, Day{plan.prepDays(s)}}) {
        if (p <= 1) continue;
        turn(e - p + 1);
        turn(e + p);
      }
    }
  }
  std::sort(turns.begin(), turns.end());
  turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
  const auto piece = [&](std::size_t i) {
    return Span{turns[i], i + 1 < turns.size() ? turns[i + 1] - 1 : last};
  };
  std::vector<std::size_t> order(turns.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return Distance(piece(a), anchor) < Distance(piece(b), anchor);
  });

  // A day that no day of some other subject fits cannot be placed: a test of
  // each other subject's first and last day, the farthest either way in time,
  // before any search.
  struct Reach {
    int subject;
    Day low, high;
    int prepDays;
  };
  std::vector<Reach> reaches;
  for (int s : subjects) {
    const std::vector<DaySerial> dates = plan.candidateDates(s);
    if (s == k || dates.empty()) continue;
    const auto [low, high] = std::minmax_element(dates.begin(), dates.end());
    reaches.push_back({s, ToDay(*low), ToDay(*high), plan.prepDays(s)});
  }
  const auto reachable = [&](Day d) {
    const auto day = static_cast<SearchDay>(d);
    const int own = static_cast<int>(ownPrep);
    return std::all_of(reaches.begin(), reaches.end(), [&](const Reach& r) {
      for (Day e : {r.low, r.high}) {
        const auto other = static_cast<SearchDay>(e);
        if (r.subject < k ? Compatible(day, own, other, r.prepDays, checker.rule())
                          : Compatible(other, r.prepDays, day, own, checker.rule())) {
          return true;
        }
      }
      return false;
    });
  };
  std::map<std::size_t, bool> decided;
  bool timeUp = false;
  int searches = 0;
  const auto fits = [&](std::size_t i) {
    if (const auto known = decided.find(i); known != decided.end()) return known->second;
    if (!reachable(turns[i])) return decided[i] = false;
    ++searches;
    SubjectOverride only{k, std::vector<DaySerial>{ToSerial(turns[i])}, prepDays};
    // A search with one day fixed is short: tables would cost more than they save.
    const std::optional<bool> placed = checker.Placeable(subjects, {&only, 1}, nullptr, 0);
    if (!placed) timeUp = true;
    return decided[i] = placed.value_or(false);
  };
  FoundDays found;
  std::vector<std::pair<std::size_t, std::size_t>> taken;
  const auto take = [&](std::size_t i) {
    const bool inside = std::any_of(taken.begin(), taken.end(),
                                    [i](const auto& t) { return i >= t.first && i <= t.second; });
    if (inside || !fits(i)) return;
    std::size_t from = i, to = i;
    while (from > 0 && searches < searchesAtMost && fits(from - 1)) --from;
    while (to + 1 < turns.size() && searches < searchesAtMost && fits(to + 1)) ++to;
    taken.emplace_back(from, to);
    found.stretches.push_back({piece(from).first, piece(to).last});
  };
  for (std::size_t i : order) {
    if (found.stretches.size() >= wanted || timeUp) break;
    if (searches >= searchesAtMost) {
      found.complete = false;
      for (std::size_t end : {std::size_t{0}, turns.size() - 1}) {
        if (found.stretches.size() < wanted && !timeUp) take(end);
      }
      break;
    }
    take(i);
  }
  if (timeUp) return std::nullopt;
  std::sort(found.stretches.begin(), found.stretches.end(), [&](const Span& a, const Span& b) {
    return Distance(a, anchor) < Distance(b, anchor);
  });
  return found;
}

// The most preparation days below its own with which subject k lets the
// subjects be placed: fewer only loosen its tests, so halving finds it.
// Nothing when none does, or when the time ran out (timeUp).
std::optional<int> MostFittingPrepDays(const Checker& checker, const std::vector<int>& subjects,
                                       int k, bool& timeUp) {
  const int own = checker.plan().prepDays(k);
  if (own <= 0) return std::nullopt;
  const auto fitsWith = [&](int days) {
    SubjectOverride fewer{k, std::nullopt, days};
    const std::optional<bool> placed = checker.Placeable(subjects, {&fewer, 1});
    if (!placed) timeUp = true;
    return placed.value_or(false);
  };
  if (!fitsWith(0)) return std::nullopt;
  int fits = 0, fails = own;
  while (fails - fits > 1) {
    const int mid = fits + (fails - fits) / 2;
    (fitsWith(mid) ? fits : fails) = mid;
    if (timeUp) return std::nullopt;
  }
  return fits;
}

PlanChange DayChange(int k, const Span& stretch, const Span& anchor) {
  PlanChange change;
  change.kind = PlanChange::Kind::AddDay;
  change.subject = k;
  change.day = ToSerial(NearestDay(stretch, anchor));
  change.stretch = {stretch.first == ToDay(FirstCalendarDay()),
                    stretch.last == ToDay(LastCalendarDay()), ToSerial(stretch.first),
                    ToSerial(stretch.last)};
  return change;
}

PlanChange PrepChange(const Plan& plan, int k, int days) {
  PlanChange change;
  change.oldPrepDays = plan.prepDays(k);
  change.kind = PlanChange::Kind::LowerPrepDays;
  change.subject = k;
  change.prepDays = days;
  return change;
}

// The whole plan with the offer applied has a schedule; a day offer's
// stretch fits at both ends too.
std::optional<bool> Confirmed(const Checker& checker, int subjectCount, const Offer& offer) {
  Plan changed = checker.plan();
  ApplyOffer(changed, offer);
  const std::optional<bool> placed = checker.Over(changed).PlaceableAll(subjectCount);
  if (!placed || !*placed) return placed;
  for (const PlanChange& change : offer.changes) {
    if (change.kind != PlanChange::Kind::AddDay || offer.changes.size() > 1) continue;
    for (DaySerial end : {change.stretch.first, change.stretch.last}) {
      SubjectOverride only{change.subject, std::vector<DaySerial>{end}, std::nullopt};
      const std::optional<bool> fits = checker.PlaceableAll(subjectCount, {&only, 1});
      if (!fits || !*fits) return fits;
    }
  }
  return true;
}

std::vector<int> AllSubjects(int subjectCount) {
  std::vector<int> all;
  for (int k = 1; k <= subjectCount; ++k) all.push_back(k);
  return all;
}

// The single changes to subject k that give a schedule; false when the time
// ran out first. complete turns false when days were not all looked at.
bool SingleChanges(const Checker& checker, int subjectCount, int k, DaySerial defaultDay,
                   Advice& advice, bool& complete) {
  const std::vector<int> all = AllSubjects(subjectCount);
  std::vector<int> others;
  std::copy_if(all.begin(), all.end(), std::back_inserter(others), [k](int s) { return s != k; });
  // A change to k touches only k's tests: if the others cannot be placed, none helps.
  const std::optional<bool> rest = checker.Placeable(others);
  if (!rest) return false;
  if (!*rest) return true;
  std::vector<Offer> offers;
  bool timeUp = false;
  const std::optional<int> prep = MostFittingPrepDays(checker, all, k, timeUp);
  if (timeUp) return false;
  if (prep) offers.push_back({{PrepChange(checker.plan(), k, *prep)}});
  const Span anchor = AnchorOf(checker.plan(), all, k, defaultDay);
  const std::optional<FoundDays> days =
      FittingDays(checker, all, k, anchor, kDayOffersPerSubject, kDaySearchesAtMost);
  if (!days) return false;
  for (const Span& stretch : days->stretches) offers.push_back({{DayChange(k, stretch, anchor)}});
  if (!days->complete) complete = false;
  for (Offer& offer : offers) {
    const std::optional<bool> confirmed = Confirmed(checker, subjectCount, offer);
    if (!confirmed) return false;
    if (*confirmed && advice.offers.size() < kOffersAtMost) {
      advice.offers.push_back(std::move(offer));
    }
  }
  return true;
}

// Changes that together give a schedule: the subjects are placed one by one,
// those in fewest blocking sets first, and each that does not fit with the
// ones placed gets a change that lets it; then every change that is not
// needed goes. Nothing when the time ran out or a subject could not be helped.
std::optional<Offer> ChangesTogether(const Checker& checker, int subjectCount,
                                     const std::vector<std::vector<int>>& blockingSets,
                                     DaySerial defaultDay, bool& tooMany) {
  const Plan& plan = checker.plan();
  std::vector<int> order = AllSubjects(subjectCount);
  const auto blocks = [&](int k) {
    return std::count_if(blockingSets.begin(), blockingSets.end(),
                         [k](const std::vector<int>& set) {
                           return std::find(set.begin(), set.end(), k) != set.end();
                         });
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return blocks(a) < blocks(b); });
  std::vector<int> placed, left;
  for (int k : order) {
    std::vector<int> with = placed;
    with.push_back(k);
    with = Sorted(with);
    const std::optional<bool> fits =
        plan.candidateCount(k) > 0 ? checker.Placeable(with) : std::optional<bool>(false);
    if (!fits) return std::nullopt;
    (*fits ? placed : left).push_back(k);
    if (left.size() > kChangesTogetherAtMost) {
      tooMany = true;
      return std::nullopt;
    }
  }
  std::sort(left.begin(), left.end());

  Plan changed = plan;
  Offer offer;
  for (int k : left) {
    const Checker over = checker.Over(changed);
    std::vector<int> with = placed;
    with.push_back(k);
    with = Sorted(with);
    const Span anchor = AnchorOf(changed, with, k, defaultDay);
    std::vector<PlanChange> made;
    const std::optional<FoundDays> days =
        FittingDays(over, with, k, anchor, 1, kDaySearchesTogetherAtMost);
    if (!days) return std::nullopt;
    if (!days->stretches.empty()) {
      made.push_back(DayChange(k, days->stretches.front(), anchor));
    } else {
      bool timeUp = false;
      const std::optional<int> prep = MostFittingPrepDays(over, with, k, timeUp);
      if (timeUp) return std::nullopt;
      if (prep) {
        made.push_back(PrepChange(changed, k, *prep));
      } else if (changed.prepDays(k) > 0) {
        // Neither alone: no preparation days and a day that fits with them.
        const std::optional<FoundDays> bare =
            FittingDays(over, with, k, anchor, 1, kDaySearchesTogetherAtMost, 0);
        if (!bare || bare->stretches.empty()) return std::nullopt;
        made = {PrepChange(changed, k, 0), DayChange(k, bare->stretches.front(), anchor)};
      } else {
        return std::nullopt;
      }
    }
    const Offer step{made};
    ApplyOffer(changed, step);
    offer.changes.insert(offer.changes.end(), made.begin(), made.end());
    placed = with;
  }
  // A change that another made unnecessary goes. That a pair with its
  // subject cannot be placed without it shows a change is needed at the cost
  // of a short search; only otherwise is the whole plan searched.
  const auto neededByAPair = [&](const Offer& without, int k) -> std::optional<bool> {
    Plan reduced = plan;
    ApplyOffer(reduced, without);
    const Checker over = checker.Over(reduced);
    for (int other = 1; other <= subjectCount; ++other) {
      if (other == k) continue;
      const std::optional<bool> placed = over.Placeable(Sorted({k, other}), {}, nullptr, 0);
      if (!placed) return std::nullopt;
      if (!*placed) return true;
    }
    return false;
  };
  for (std::size_t i = offer.changes.size(); i-- > 0;) {
    Offer without = offer;
    without.changes.erase(without.changes.begin() + static_cast<std::ptrdiff_t>(i));
    if (without.changes.empty()) continue;
    const std::optional<bool> needed = neededByAPair(without, offer.changes[i].subject);
    if (!needed) return std::nullopt;
    if (*needed) continue;
    const std::optional<bool> still = Confirmed(checker, subjectCount, without);
    if (!still) return std::nullopt;
    if (*still) offer = std::move(without);
  }
  const std::optional<bool> confirmed = Confirmed(checker, subjectCount, offer);
  if (!confirmed || !*confirmed) return std::nullopt;
  if (offer.changes.size() > kChangesTogetherAtMost) {
    tooMany = true;
    return std::nullopt;
  }
  // A stretch was worked out beside the changes made before it, some of
  // which may have gone since: only the day itself is offered.
  for (PlanChange& change : offer.changes) {
    change.stretch = {false, false, change.day, change.day};
  }
  return offer;
}

}  // namespace

Advice FindAdvice(const Checker& checker, int subjectCount,
                  const std::vector<std::vector<int>>& blockingSets, DaySerial defaultDay) {
  Advice advice;
  std::vector<int> suspects = AllSubjects(subjectCount);
  for (const std::vector<int>& set : blockingSets) {
    const std::vector<int> members = Sorted(set);
    std::vector<int> both;
    std::set_intersection(suspects.begin(), suspects.end(), members.begin(), members.end(),
                          std::back_inserter(both));
    suspects = std::move(both);
  }
  bool complete = true;
  for (int k : suspects) {
    if (advice.offers.size() >= kOffersAtMost) break;
    if (!SingleChanges(checker, subjectCount, k, defaultDay, advice, complete)) {
      complete = false;
      advice.timeRanOut = true;
      break;
    }
  }
  advice.singleChangesChecked = complete;
  if (!advice.offers.empty() || advice.timeRanOut) return advice;
  if (std::optional<Offer> together = ChangesTogether(checker, subjectCount, blockingSets,
                                                      defaultDay, advice.tooManyTogether)) {
    advice.offers.push_back(std::move(*together));
    advice.together = true;
  } else {
    advice.timeRanOut = checker.TimeUp();
  }
  return advice;
}

void ApplyOffer(Plan& plan, const Offer& offer) {
  for (const PlanChange& change : offer.changes) {
    const int k = change.subject;
    std::vector<DaySerial> dates = plan.candidateDates(k);
    switch (change.kind) {
      case PlanChange::Kind::LowerPrepDays:
        plan.SetPrepDays(k, change.prepDays);
        continue;
      case PlanChange::Kind::AddDay:
        if (std::find(dates.begin(), dates.end(), change.day) != dates.end()) continue;
        dates.push_back(change.day);
        break;
      case PlanChange::Kind::RemoveDay:
        std::erase(dates, change.day);
        break;
    }
    plan.SetCandidateCount(k, static_cast<int>(dates.size()));
    for (std::size_t j = 0; j < dates.size(); ++j) {
      plan.SetCandidateDate(k, static_cast<int>(j) + 1, dates[j]);
    }
  }
}

}  // namespace dorvena

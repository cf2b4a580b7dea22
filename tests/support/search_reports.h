#pragma once

#include <ostream>
#include <random>
#include <span>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/dates.h"
#include "search/search.h"

namespace dorvena::testing {

// One report of the search: a schedule with its number, or the end in a pass.
struct Report {
  bool end = false;
  std::int64_t number = 0;  // schedule number, or the pass of the end
  std::vector<int> choice;
  friend bool operator==(const Report&, const Report&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Report& r) {
    os << (r.end ? "end in pass " : "schedule ") << r.number;
    if (!r.end) {
      os << " (";
      for (std::size_t k = 0; k < r.choice.size(); ++k) os << (k ? "," : "") << r.choice[k];
      os << ")";
    }
    return os;
  }
};

inline Report Sched(std::int64_t number, std::vector<int> choice) {
  return {false, number, std::move(choice)};
}
inline Report EndIn(std::int64_t pass) { return {true, pass, {}}; }

class Recorder final : public SearchReports {
 public:
  void Schedule(std::int64_t number, std::span<const int> choice) override {
    reports.push_back({false, number, {choice.begin(), choice.end()}});
  }
  void End(std::int64_t pass) override { reports.push_back(EndIn(pass)); }
  std::vector<Report> reports;
};

struct Subject {
  std::vector<DaySerial> dates;
  int prepDays = 0;
};

// The tables of a plan with these subjects in slots 1, 2, ...
inline Plan PlanOf(const std::vector<Subject>& subjects) {
  Plan plan;
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    plan.SetCandidateCount(k, static_cast<int>(subjects[i].dates.size()));
    for (std::size_t j = 0; j < subjects[i].dates.size(); ++j) {
      plan.SetCandidateDate(k, static_cast<int>(j) + 1, subjects[i].dates[j]);
    }
    plan.SetPrepDays(k, subjects[i].prepDays);
  }
  return plan;
}

inline DaySerial March(int day) { return EncodeDate(2003, 3, day); }

// Two to six subjects with two to seven dates each among `days` days from
// 1 March and 0 to 2 days to prepare: crowded enough for ties and for two
// exams on one day.
inline std::vector<Subject> RandomSubjects(std::mt19937& random, int days) {
  std::vector<Subject> subjects(2 + random() % 5);
  for (auto& s : subjects) {
    for (int j = 0, count = 2 + static_cast<int>(random() % 6); j < count; ++j) {
      s.dates.push_back(March(1) + static_cast<int>(random() % days));
    }
    s.prepDays = static_cast<int>(random() % 3);
  }
  return subjects;
}

inline std::vector<std::vector<DaySerial>> DatesOf(const std::vector<Subject>& subjects) {
  std::vector<std::vector<DaySerial>> dates;
  for (const auto& s : subjects) dates.push_back(s.dates);
  return dates;
}

}  // namespace dorvena::testing

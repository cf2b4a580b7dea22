/*
 * Builds repeatable plans for measuring and checking the search, each with the number of schedules
 * it should give, or -1 where that is not known. The workload functions produce day offsets and
 * preparation days by formula or from a seeded generator, and Make turns them into a plan. The
 * draws depend only on the seed and on the order of the calls, so changing either changes the plan
 * and can make an expected count wrong.
 */
#include "reference/workloads.h"

#include <algorithm>
#include <numeric>

#include "platform/runtime/integers.h"

namespace dorvena::bench {

namespace {

// Both lists count subjects from 0 while the plan counts from 1. prepDays needs an entry for each
// list in offsets.
Workload Make(std::string name, const std::vector<std::vector<int>>& offsets,
              const std::vector<int>& prepDays, long long expected) {
  Workload w;
  w.name = std::move(name);
  const DaySerial first = EncodeDate(2003, 3, 1);
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    w.names.push_back("Subject" + IntToStr(k));
    w.plan.SetCandidateCount(k, static_cast<int>(offsets[i].size()));
    for (std::size_t j = 0; j < offsets[i].size(); ++j) {
      w.plan.SetCandidateDate(k, static_cast<int>(j) + 1, first + offsets[i][j]);
    }
    w.plan.SetPrepDays(k, prepDays[i]);
  }
  w.plan.Restore(1);
  w.prepBoxText = IntToStr(w.plan.prepDays(1));
  w.expectedSchedules = expected;
  return w;
}

// The 20 entries match the 20 lists DrawOffsets returns; the expected count holds for this seed
// and these days together.
Workload Drawn(std::string name, std::uint64_t seed, long long expected) {
  std::vector<int> prep(20);
  for (int i = 0; i < 20; ++i) prep[i] = i < 10 ? 6 : 3;
  return Make(std::move(name), DrawOffsets(seed), prep, expected);
}

}  // namespace

std::vector<std::vector<int>> DrawOffsets(std::uint64_t seed) {
  std::uint64_t x = seed;
  auto draw = [&x] {
    // Unsigned arithmetic wraps modulo 2^64, which the generator relies on; the shift keeps the
    // upper 31 bits, as the low ones of such a generator repeat quickly.
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return x >> 33;
  };
  std::vector<std::vector<int>> offsets;
  for (int i = 0; i < 20; ++i) {
    // One value is dropped per subject. It still advances the generator, so without it the seeds
    // would give other plans.
    draw();
    std::vector<int> a(58);
    std::iota(a.begin(), a.end(), 0);
    // A shuffle stopped after 20 places: place t takes one of the 58 - t days not yet picked, so
    // no day comes twice.
    for (int t = 0; t < 20; ++t) std::swap(a[t], a[t + draw() % (58 - t)]);
    a.resize(20);
    std::sort(a.begin(), a.end());
    offsets.push_back(a);
  }
  return offsets;
}

Workload W1() {
  std::vector<std::vector<int>> offsets(8);
  std::vector<int> prep(8);
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 12; ++j) offsets[i].push_back(i + 2 * j);
    prep[i] = 1 + i % 3;
  }
  return Make("W1", offsets, prep, 12'199'978);
}

Workload W2() { return Drawn("W2", 53, 312); }
Workload W3() { return Drawn("W3", 4, 0); }

Workload W4() {
  std::vector<std::vector<int>> offsets(6);
  std::vector<int> prep(6);
  for (int i = 0; i < 6; ++i) {
    // The remainder makes the days wrap, so a list need not ascend: i = 5 gives 25, 0, 6, 12, 18.
    for (int j = 0; j < 5; ++j) offsets[i].push_back((5 * i + 6 * j) % 31);
    prep[i] = 2 + i % 4;
  }
  return Make("W4", offsets, prep, 472);
}

Workload W5(int m) {
  std::vector<std::vector<int>> offsets(m + 1);
  std::vector<int> prep(m + 1, 1);
  for (auto& days : offsets) {
    // With m = 15 these are the days 0 to 13, 14 days for 15 subjects that need different ones.
    for (int j = 0; j < m - 1; ++j) days.push_back(j);
  }
  prep[m] = 0;
  return Make("W5-" + IntToStr(m), offsets, prep, 0);
}

Workload W6(int m) {
  std::vector<std::vector<int>> offsets(m + 1);
  std::vector<int> prep(m + 1, 2);
  for (auto& days : offsets) {
    // With m = 16 the days run from 0 to 28, but 16 exams two days apart span 30.
    for (int j = 0; j < 2 * m - 3; ++j) days.push_back(j);
  }
  prep[m] = 0;
  return Make("W6-" + IntToStr(m), offsets, prep, 0);
}

Workload W7(int m) {
  std::vector<std::vector<int>> offsets(m + 1);
  std::vector<int> prep(m + 1, 3);
  for (auto& days : offsets) {
    // With m = 16 the last day is 56, but 16 exams four days apart span 60.
    for (int j = 0; j < 2 * m - 3; ++j) days.push_back(2 * j);
  }
  prep[m / 2] = 0;
  return Make("W7-" + IntToStr(m), offsets, prep, 0);
}

namespace {

// n subjects x n candidates drawn from 3n days, p = 2 ... 5.
Workload Dense(std::string name, int n, std::uint64_t seed) {
  std::uint64_t x = seed;
  auto draw = [&x] {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return x >> 33;
  };
  const int days = 3 * n;
  std::vector<std::vector<int>> offsets;
  std::vector<int> prep;
  for (int i = 0; i < n; ++i) {
    std::vector<int> a(days);
    std::iota(a.begin(), a.end(), 0);
    for (int t = 0; t < n; ++t) std::swap(a[t], a[t + draw() % (days - t)]);
    a.resize(n);
    std::sort(a.begin(), a.end());
    offsets.push_back(a);
    // Drawn from the same sequence as the days, so each subject's draws also depend on those of
    // the subjects before it.
    prep.push_back(2 + static_cast<int>(draw() % 4));
  }
  return Make(std::move(name), offsets, prep, -1);
}

}  // namespace

// Draws the same plan as W9(20, seed); only the name differs.
Workload W8(std::uint64_t seed) {
  return Dense("W8-" + IntToStr(static_cast<int>(seed)), 20, seed);
}

Workload W9(int n, std::uint64_t seed) {
  return Dense("W9-" + IntToStr(n) + "-" + IntToStr(static_cast<int>(seed)), n, seed);
}

std::vector<Workload> DenseWorkloads() {
  std::vector<Workload> all;
  for (int n : {20, 25, 30, 40}) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) all.push_back(W9(n, seed));
  }
  return all;
}

std::vector<Workload> FirstScheduleWorkloads() {
  std::vector<Workload> all;
  // Seed 5 draws a plan without any schedule.
  for (std::uint64_t seed : {1, 2, 3, 4, 6}) all.push_back(W8(seed));
  return all;
}

std::vector<Workload> AllWorkloads() {
  return {W1(), W2(), W3(), W4(), W5(15), W5(20), W6(16), W6(20), W7(16), W7(20)};
}

bool HasBaseline(const Workload& w) {
  // Searching backwards from position 0 tests just the start of the name, so "W5-15" and "W5-20"
  // both match "W5".
  return w.name.rfind("W5", 0) != 0 && w.name.rfind("W6", 0) != 0 && w.name.rfind("W7", 0) != 0;
}

bool HasFirstScheduleBaseline(const Workload& w) { return w.name == "W8-1"; }

FormatSettings WorkloadFormat() {
  FormatSettings settings = DefaultFormatSettings();
  settings.shortDateFormat = "yyyy.MM.dd.";
  settings.dateSeparator = ".";
  return settings;
}

}  // namespace dorvena::bench

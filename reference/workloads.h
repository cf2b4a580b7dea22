#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/dates.h"

namespace dorvena::bench {

// A plan as a user would generate it: subject 1 current with its dates as the
// working list, the box holding its days.
struct Workload {
  std::string name;
  Plan plan;
  std::vector<std::string> names;
  std::string prepBoxText;
  long long expectedSchedules = 0;  // -1: too many to count
};

// Dates count from 1 March 2003; subjects i and candidates j from 0.
Workload W1();  // 8 x 12, candidate j of i at i + 2j, p = 1 + i mod 3
Workload W2();  // 20 x 20 drawn with seed 53, p = 6 for i < 10, else 3
Workload W3();  // the same with seed 4: no schedule
Workload W4();  // 6 x 5, candidate j of i at (5i + 6j) mod 31, p = 2 + i mod 4
// m subjects with p = 1 and the same m - 1 consecutive days, then one with
// p = 0 on those days: no schedule, as the m cannot all have a day.
Workload W5(int m);
// m subjects with p = 2 on the same 2m - 3 consecutive days, then one with
// p = 0 on those days: no schedule, as m days two apart need 2m - 1.
Workload W6(int m);
// m subjects with p = 3 on every other day, 2m - 3 such days, and one with
// p = 0 on them after the first m / 2: no schedule, as three days apart on
// those days is four apart.
Workload W7(int m);
// 20 subjects x 20 candidates drawn from 60 days, p = 2 ... 5, with this
// seed: many schedules, the first of them is what counts.
Workload W8(std::uint64_t seed);
// n subjects x n candidates drawn from 3n days, p = 2 ... 5, with this seed:
// dense plans where a subtree without a schedule can be vast.
Workload W9(int n, std::uint64_t seed);
// W9 with n = 20, 25, 30 and 40 and the seeds 1 ... 10 each.
std::vector<Workload> DenseWorkloads();
// W8 with five fixed seeds.
std::vector<Workload> FirstScheduleWorkloads();
// W1 ... W4, W5 with m = 15 and 20, W6 and W7 with m = 16 and 20; the
// baseline would take years on W5 ... W7.
std::vector<Workload> AllWorkloads();
bool HasBaseline(const Workload& w);
// Whether the baseline finds this W8 plan's first schedule within seconds;
// on the others it takes minutes.
bool HasFirstScheduleBaseline(const Workload& w);

// 20 subjects x 20 candidates drawn from offsets 0..57, sorted ascending.
std::vector<std::vector<int>> DrawOffsets(std::uint64_t seed);

// "yyyy.MM.dd." with separator ".".
FormatSettings WorkloadFormat();

}  // namespace dorvena::bench

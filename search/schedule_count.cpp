#include "search/schedule_count.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/runtime/assertions.h"

namespace dorvena {

namespace {

using Word = std::uint64_t;

// Thrown when the time is up or a stop is requested; the caller decides
// which it was.
struct OutOfTime {};
// A count or a byte total past 128 bits.
struct TooLarge {};

class Clock {
 public:
  Clock(const std::atomic<bool>* stop, std::chrono::steady_clock::time_point until)
      : stop_(stop), until_(until) {}
  // Every so many steps: a look costs a clock read.
  void Step() {
    if (++steps_ % 1024 == 0) Now();
  }
  void Now() const {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) throw OutOfTime{};
    if (std::chrono::steady_clock::now() >= until_) throw OutOfTime{};
  }

 private:
  const std::atomic<bool>* stop_;
  std::chrono::steady_clock::time_point until_;
  std::uint64_t steps_ = 0;
};

WideCount Add(WideCount a, WideCount b) {
  WideCount sum;
  if (__builtin_add_overflow(a, b, &sum)) throw TooLarge{};
  return sum;
}
WideCount Multiply(WideCount a, WideCount b) {
  WideCount product;
  if (__builtin_mul_overflow(a, b, &product)) throw TooLarge{};
  return product;
}

// The schedules of a subtree and the bytes their subjects' dates take.
struct Tally {
  WideCount schedules = 0;
  WideCount bytes = 0;
};

// Subjects k < i conflict when some pair of their candidates is not
// Compatible; only then does either's choice narrow the other's.
bool CanConflict(const CountInput& input, int k, int i, Clock& clock) {
  // In list order Compatible holds for any gap then.
  if (input.rule == PrepDaysRule::ListOrder && input.prepDays[i] <= 0) return false;
  for (const SearchDay d : input.dates[i]) {
    clock.Step();
    for (const SearchDay e : input.dates[k]) {
      if (!Compatible(d, input.prepDays[i], e, input.prepDays[k], input.rule)) return true;
    }
  }
  return false;
}

// A group of subjects that conflict among themselves and with no other, in
// list order. Each member's candidates are bits of its own span of a domain
// vector; a row is what one candidate leaves of every later member's.
class GroupCount {
 public:
  GroupCount(const CountInput& input, std::vector<int> members, std::size_t tableBudget)
      : input_(input), members_(std::move(members)), size_(static_cast<int>(members_.size())) {
    offset_.resize(size_ + 1);
    for (int m = 0; m < size_; ++m) {
      offset_[m + 1] = offset_[m] + (Candidates(m) + 63) / 64;
    }
    words_ = offset_[size_];
    fits_ =
        static_cast<double>(size_ + 1) * words_ * sizeof(Word) <= static_cast<double>(tableBudget);
    if (!fits_) return;
    domains_.assign(static_cast<std::size_t>(size_ + 1) * words_, 0);
    for (int m = 0; m < size_; ++m) {
      for (int j = 0; j < Candidates(m); ++j) Set(domains_.data() + offset_[m], j);
      // The bytes of a domain come from a mask per text length: lengths are few.
      std::vector<std::uint32_t> lengths = input_.textBytes[members_[m]];
      std::sort(lengths.begin(), lengths.end());
      lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
      std::vector<LengthMask> masks;
      for (const std::uint32_t length : lengths) {
        LengthMask mask{length, std::vector<Word>(offset_[m + 1] - offset_[m], 0)};
        for (int j = 0; j < Candidates(m); ++j) {
          if (TextBytes(m, j) == length) Set(mask.bits.data(), j);
        }
        masks.push_back(std::move(mask));
      }
      lengthMasks_.push_back(std::move(masks));
    }
    std::size_t rows = 0;
    for (int m = 0; m < size_; ++m) rows += static_cast<std::size_t>(Candidates(m));
    hasRows_ = rows * words_ * sizeof(Word) <= tableBudget;
  }

  // Whether its domains, one vector per depth, fit the budget too.
  bool fits() const { return fits_; }

  void BuildRows(Clock& clock) {
    if (!hasRows_) return;
    rowStart_.resize(size_ + 1);
    for (int m = 0; m < size_; ++m) rowStart_[m + 1] = rowStart_[m] + Candidates(m);
    rows_.assign(static_cast<std::size_t>(rowStart_[size_]) * words_, 0);
    for (int i = 0; i < size_; ++i) {
      for (int a = 0; a < Candidates(i); ++a) {
        Word* row = Row(i, a);
        for (int m = i + 1; m < size_; ++m) {
          clock.Step();
          for (int b = 0; b < Candidates(m); ++b) {
            if (Allows(i, a, m, b)) Set(row + offset_[m], b);
          }
        }
      }
    }
  }

  Tally CountAll(Clock& clock, std::size_t memoBudget) {
    memoBudget_ = memoBudget;
    memo_.clear();
    // A member alone has one schedule under each candidate.
    firstCounts_.assign(static_cast<std::size_t>(Candidates(0)), size_ == 1 ? 1 : 0);
    return Count(0, clock);
  }

  // After CountAll: the schedules under each of the first member's candidates.
  const std::vector<WideCount>& firstCounts() const { return firstCounts_; }
  int firstCandidates() const { return Candidates(0); }

  // One probe of Knuth's estimator: a random path down the tree, each level
  // weighted by the choices it had; the last two levels are summed whole, which
  // takes most of the variance away. Unbiased for the schedules and the bytes.
  // `first`, when given, gets the probe's schedules under each of the first
  // member's candidates: summed over probes, also unbiased.
  std::pair<double, double> Probe(std::mt19937_64& random, Clock& clock,
                                  std::vector<double>* first = nullptr) {
    int picked = -1;
    const auto probe = Walk(random, clock, first, picked);
    if (first != nullptr && picked >= 0) (*first)[picked] += probe.first;
    return probe;
  }

 private:
  struct LengthMask {
    std::uint32_t length;
    std::vector<Word> bits;
  };

  // The probe's path; `picked` is the first member's candidate it took, when
  // the first level was not summed whole.
  std::pair<double, double> Walk(std::mt19937_64& random, Clock& clock, std::vector<double>* first,
                                 int& picked) {
    double weight = 1;
    double bytes = 0;  // of the levels above, per schedule below
    std::vector<int> open;
    for (int i = 0;; ++i) {
      if (i == size_ - 1) {
        const Word* last = Domain(i, i);
        const double below = static_cast<double>(Popcount(last, i));
        if (first != nullptr && i == 0) ForEach(last, 0, [&](int a) { (*first)[a] += 1; });
        return {weight * below, weight * (bytes * below + static_cast<double>(BytesOf(last, i)))};
      }
      open.clear();
      // Added to `first` once the level is whole: the clock may end it midway.
      std::vector<std::pair<int, double>> firstLevel;
      double schedules = 0, lineBytes = 0;
      ForEach(Domain(i, i), i, [&](int a) {
        clock.Step();
        if (!Narrow(i, a)) return;
        if (i == size_ - 2) {
          const Word* last = Domain(i + 1, i + 1);
          const double below = static_cast<double>(Popcount(last, i + 1));
          schedules += below;
          if (first != nullptr && i == 0) firstLevel.emplace_back(a, below);
          lineBytes +=
              below * (bytes + TextBytes(i, a)) + static_cast<double>(BytesOf(last, i + 1));
        } else {
          open.push_back(a);
        }
      });
      if (i == size_ - 2) {
        for (const auto& [a, below] : firstLevel) (*first)[a] += below;
        return {weight * schedules, weight * lineBytes};
      }
      if (open.empty()) return {0, 0};
      std::uniform_int_distribution<std::size_t> pick(0, open.size() - 1);
      const int a = open[pick(random)];
      Narrow(i, a);
      weight *= static_cast<double>(open.size());
      bytes += TextBytes(i, a);
      if (i == 0) picked = a;
    }
  }

  int Candidates(int m) const { return static_cast<int>(input_.dates[members_[m]].size()); }
  std::uint32_t TextBytes(int m, int j) const { return input_.textBytes[members_[m]][j]; }
  // i before m in list order, so m is the later subject.
  bool Allows(int i, int a, int m, int b) const {
    return Compatible(input_.dates[members_[m]][b], input_.prepDays[members_[m]],
                      input_.dates[members_[i]][a], input_.prepDays[members_[i]], input_.rule);
  }
  static void Set(Word* bits, int j) { bits[j >> 6] |= Word{1} << (j & 63); }
  // Member m's span at a depth: after members 0..depth-1 are placed.
  Word* Domain(int depth, int m) {
    return domains_.data() + static_cast<std::size_t>(depth) * words_ + offset_[m];
  }
  Word* Row(int i, int a) {
    return rows_.data() + static_cast<std::size_t>(rowStart_[i] + a) * words_;
  }
  std::uint64_t Popcount(const Word* bits, int m) const {
    std::uint64_t count = 0;
    for (int w = 0; w < offset_[m + 1] - offset_[m]; ++w) count += std::popcount(bits[w]);
    return count;
  }
  WideCount BytesOf(const Word* bits, int m) const {
    WideCount bytes = 0;
    for (const LengthMask& mask : lengthMasks_[m]) {
      std::uint64_t count = 0;
      for (std::size_t w = 0; w < mask.bits.size(); ++w)
        count += std::popcount(bits[w] & mask.bits[w]);
      bytes += WideCount{count} * mask.length;
    }
    return bytes;
  }
  template <class F>
  void ForEach(const Word* bits, int m, F&& f) const {
    for (int w = 0; w < offset_[m + 1] - offset_[m]; ++w) {
      for (Word left = bits[w]; left != 0; left &= left - 1) f((w << 6) + std::countr_zero(left));
    }
  }

  // The later members' domains at depth i + 1 once member i takes candidate
  // a; false when one of them empties.
  bool Narrow(int i, int a) {
    const Word* current = domains_.data() + static_cast<std::size_t>(i) * words_;
    Word* next = domains_.data() + static_cast<std::size_t>(i + 1) * words_;
    for (int m = i + 1; m < size_; ++m) {
      Word any = 0;
      if (hasRows_) {
        const Word* row = Row(i, a);
        for (int w = offset_[m]; w < offset_[m + 1]; ++w) any |= next[w] = current[w] & row[w];
      } else {
        for (int w = offset_[m]; w < offset_[m + 1]; ++w) next[w] = current[w];
        ForEach(current + offset_[m], m, [&](int b) {
          if (!Allows(i, a, m, b)) next[offset_[m] + (b >> 6)] &= ~(Word{1} << (b & 63));
        });
        for (int w = offset_[m]; w < offset_[m + 1]; ++w) any |= next[w];
      }
      if (any == 0) return false;
    }
    return true;
  }

  // Sound to remember: what is left below depth i depends only on the later
  // members' domains there, as the rule ties each pair by their dates alone.
  Tally Count(int i, Clock& clock) {
    Word* mine = Domain(i, i);
    if (i == size_ - 1) return {Popcount(mine, i), BytesOf(mine, i)};
    const std::size_t keyWords = static_cast<std::size_t>(words_ - offset_[i]);
    std::string key(reinterpret_cast<const char*>(mine), keyWords * sizeof(Word));
    if (const auto found = memo_.find(key); found != memo_.end()) return found->second;
    Tally tally;
    ForEach(mine, i, [&](int a) {
      clock.Step();
      if (!Narrow(i, a)) return;
      const Tally below = Count(i + 1, clock);
      if (i == 0) firstCounts_[a] = below.schedules;
      tally.schedules = Add(tally.schedules, below.schedules);
      tally.bytes = Add(tally.bytes, Add(below.bytes, Multiply(below.schedules, TextBytes(i, a))));
    });
    // A key's bytes and what a hash map keeps beside them.
    const std::size_t entryBytes = key.size() + 96;
    if (memoBytes_ + entryBytes <= memoBudget_) {
      memoBytes_ += entryBytes;
      memo_.emplace(std::move(key), tally);
    }
    return tally;
  }

  const CountInput& input_;
  std::vector<int> members_;
  int size_;
  std::vector<int> offset_;  // per member: its span's first word; offset_[size_] is the width
  int words_ = 0;
  bool fits_ = false;
  std::vector<Word> domains_;  // per depth, a domain vector
  std::vector<std::vector<LengthMask>> lengthMasks_;
  bool hasRows_ = false;
  std::vector<int> rowStart_;  // per member: its first candidate's row
  std::vector<Word> rows_;
  // Keyed by the domains of a depth's own member and those after it; every
  // member has a word at least, so the key's length tells the depths apart.
  std::unordered_map<std::string, Tally> memo_;
  std::size_t memoBudget_ = 0;
  std::size_t memoBytes_ = 0;
  std::vector<WideCount> firstCounts_;
};

// The groups: subjects joined by a possible conflict, each in list order.
std::vector<std::vector<int>> GroupsOf(const CountInput& input, Clock& clock) {
  const int n = static_cast<int>(input.dates.size());
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  };
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < i; ++k) {
      if (root(k) != root(i) && CanConflict(input, k, i, clock)) parent[root(i)] = root(k);
    }
  }
  std::vector<std::vector<int>> groups;
  std::vector<int> groupOf(n, -1);
  for (int k = 0; k < n; ++k) {
    int& g = groupOf[root(k)];
    if (g < 0) {
      g = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    groups[g].push_back(k);
  }
  return groups;
}

// The mean of the probes with its relative variance (that of the mean).
struct GroupEstimate {
  double schedules = 0;
  double bytes = 0;
  double relativeVariance = 0;
  std::vector<double> firstSubtrees;  // when asked for: per first member's candidate
};

GroupEstimate Estimate(GroupCount& group, int probes, std::uint64_t seed, Clock& clock,
                       bool bySubtree) {
  std::mt19937_64 random(seed);
  double sum = 0, sumSquares = 0, bytes = 0;
  std::vector<double> first;
  if (bySubtree) first.assign(static_cast<std::size_t>(group.firstCandidates()), 0);
  int taken = 0;
  try {
    for (; taken < probes; ++taken) {
      const auto [schedules, probeBytes] = group.Probe(random, clock, bySubtree ? &first : nullptr);
      sum += schedules;
      sumSquares += schedules * schedules;
      bytes += probeBytes;
    }
  } catch (const OutOfTime&) {
    if (taken < 2) throw;
  }
  GroupEstimate estimate;
  estimate.schedules = sum / taken;
  estimate.bytes = bytes / taken;
  for (double& subtree : first) subtree /= taken;
  estimate.firstSubtrees = std::move(first);
  if (estimate.schedules > 0) {
    const double variance = std::max(0.0, (sumSquares - sum * sum / taken) / (taken - 1)) / taken;
    estimate.relativeVariance = variance / (estimate.schedules * estimate.schedules);
  }
  return estimate;
}

// Two-sided 99% of a normal: the estimator's distribution has a long right
// tail, which a 95% quantile leaves short of its coverage on the plans tested.
constexpr double kRangeQuantile = 2.576;

}  // namespace

CountOptions CountOptionsFromNow(const std::atomic<bool>* stop) {
  CountOptions options;
  const auto now = std::chrono::steady_clock::now();
  options.stop = stop;
  options.exactUntil = now + kExactCountTime;
  options.until = now + kCountTime;
  return options;
}

ScheduleCount CountSchedules(const CountInput& input, const CountOptions& options) {
  const int n = static_cast<int>(input.dates.size());
  DORVENA_ASSERT(input.prepDays.size() == input.dates.size() &&
                 input.textBytes.size() == input.dates.size());
  ScheduleCount result;
  auto stopped = [&] {
    return options.stop != nullptr && options.stop->load(std::memory_order_relaxed);
  };
  for (const auto& dates : input.dates) {
    if (dates.empty()) {
      result.kind = ScheduleCount::Kind::Exact;
      result.outputBytes = WideCount{input.headerBytes} + input.noScheduleBytes;
      return result;
    }
  }
  Clock exactClock(options.stop, options.exactUntil);
  Clock clock(options.stop, options.until);
  std::vector<std::vector<int>> groups;
  try {
    groups = GroupsOf(input, exactClock);
  } catch (const OutOfTime&) {
    if (stopped()) return {.kind = ScheduleCount::Kind::Stopped};
    // No time to tell the groups apart: all one group, estimated.
    groups.assign(1, std::vector<int>(n));
    std::iota(groups[0].begin(), groups[0].end(), 0);
  }
  // The small groups first: each one counted exactly is one fewer estimated.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.size() < b.size(); });

  // Each group's schedules and the bytes of its subjects' dates in them.
  std::vector<Tally> exact;
  std::vector<GroupEstimate> estimated;
  // Subject 1's group when it was counted exactly, with its first counts.
  std::pair<std::size_t, std::vector<WideCount>> firstGroup{groups.size(), {}};
  // The schedules under each of subject 1's candidates: its group's, times
  // the other groups' product.
  auto firstSubtrees = [](const auto& groupSubtrees, double groupTotal, double total) {
    std::vector<double> subtrees;
    if (groupTotal <= 0) return subtrees;
    for (const auto& subtree : groupSubtrees)
      subtrees.push_back(static_cast<double>(subtree) * (total / groupTotal));
    return subtrees;
  };
  std::size_t g = 0;
  try {
    for (; g < groups.size(); ++g) {
      GroupCount group(input, groups[g], options.tableBudgetBytes);
      if (!group.fits()) break;
      group.BuildRows(exactClock);
      exact.push_back(group.CountAll(exactClock, options.memoBudgetBytes));
      if (groups[g].front() == 0) firstGroup = {g, group.firstCounts()};
      if (exact.back().schedules == 0) {
        result.kind = ScheduleCount::Kind::Exact;
        result.outputBytes = WideCount{input.headerBytes} + input.noScheduleBytes;
        return result;
      }
    }
  } catch (const OutOfTime&) {
    if (stopped()) return {.kind = ScheduleCount::Kind::Stopped};
  } catch (const TooLarge&) {
  }
  if (g == groups.size()) {
    try {
      WideCount schedules = 1, lineBytes = 0;
      for (const Tally& t : exact) schedules = Multiply(schedules, t.schedules);
      for (const Tally& t : exact)
        lineBytes = Add(lineBytes, Multiply(t.bytes, schedules / t.schedules));
      // n = 0 has its one empty schedule, a bare line end.
      result.kind = ScheduleCount::Kind::Exact;
      result.schedules = schedules;
      result.outputBytes = Add(Add(lineBytes, Multiply(schedules, 2)), input.headerBytes);
      if (n > 0) {
        result.firstSubtrees =
            firstSubtrees(firstGroup.second, static_cast<double>(exact[firstGroup.first].schedules),
                          static_cast<double>(schedules));
      }
      return result;
    } catch (const TooLarge&) {
      // Past 128 bits: the product in floating point, exact to its precision.
    }
  }
  try {
    for (std::size_t rest = exact.size(); rest < groups.size(); ++rest) {
      GroupCount group(input, groups[rest], options.tableBudgetBytes);
      if (!group.fits()) return {};
      group.BuildRows(clock);
      estimated.push_back(
          Estimate(group, options.probes, options.seed + rest, clock, groups[rest].front() == 0));
    }
  } catch (const OutOfTime&) {
    if (stopped()) return {.kind = ScheduleCount::Kind::Stopped};
    return {};  // neither counted nor estimated in time
  }
  double schedules = 1, relative = 1, lineBytes = 2;
  for (const Tally& t : exact) {
    schedules *= static_cast<double>(t.schedules);
    lineBytes += static_cast<double>(t.bytes) / static_cast<double>(t.schedules);
  }
  for (const GroupEstimate& e : estimated) {
    schedules *= e.schedules;
    relative *= 1 + e.relativeVariance;
    if (e.schedules > 0) lineBytes += e.bytes / e.schedules;
  }
  result.kind = ScheduleCount::Kind::Estimate;
  result.estimate = schedules;
  if (firstGroup.first < exact.size()) {
    result.firstSubtrees = firstSubtrees(
        firstGroup.second, static_cast<double>(exact[firstGroup.first].schedules), schedules);
  } else {
    for (const GroupEstimate& e : estimated) {
      if (!e.firstSubtrees.empty())
        result.firstSubtrees = firstSubtrees(e.firstSubtrees, e.schedules, schedules);
    }
  }
  // The product's relative variance, and a range even on the logarithm's
  // scale, where a skewed positive estimate is nearer normal.
  const double spread = kRangeQuantile * std::sqrt(std::log(relative));
  result.low = schedules * std::exp(-spread);
  result.high = schedules * std::exp(spread);
  result.estimatedBytes = schedules > 0
                              ? schedules * lineBytes + static_cast<double>(input.headerBytes)
                              : static_cast<double>(input.headerBytes + input.noScheduleBytes);
  return result;
}

}  // namespace dorvena

#include "search/search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "plan/plan.h"

namespace dorvena {

namespace {

using Word = std::uint64_t;

// Subjects and positions count from 0 inside; choice_ holds the 1-based
// positions the reports carry.
struct Problem {
  int n = 0;
  std::vector<std::vector<double>> dates;
  std::vector<int> prepDays;
};

Problem ReadProblem(const Plan& plan, int n) {
  Problem problem;
  problem.n = n;
  problem.dates.resize(n);
  problem.prepDays.resize(n);
  for (int k = 0; k < n; ++k) {
    problem.dates[k] = plan.candidateDates(k + 1);
    problem.prepDays[k] = plan.prepDays(k + 1);
  }
  return problem;
}

class Reporter {
 public:
  Reporter(int n, SearchReports& reports) : choice_(n, 0), reports_(reports) {}

  void Schedule() { reports_.Schedule(counter_++, choice_); }
  int& choice(int k) { return choice_[k]; }

  void Finish(SearchState& state) {
    if (!choice_.empty()) reports_.End(counter_);
    const std::size_t n = choice_.size();
    if (state.choice.size() < n) state.choice.resize(n);
    std::copy(choice_.begin(), choice_.end(), state.choice.begin());
    state.solutionCounter = counter_ - (choice_.empty() ? 1 : 0);
    state.solutionFound = choice_.empty();
  }

 private:
  std::vector<int> choice_;
  int counter_ = 1;
  SearchReports& reports_;
};

// Tests every earlier subject as the enumeration meets it; for plans whose
// tables would not fit.
class DirectSearch {
 public:
  DirectSearch(const Problem& problem, Reporter& reporter) : p_(problem), out_(reporter) {}

  void Run() { Place(0); }

 private:
  void Place(int i) {
    if (i == p_.n) {
      out_.Schedule();
      return;
    }
    const auto& dates = p_.dates[i];
    for (std::size_t j = 0; j < dates.size(); ++j) {
      if (Conflicts(i, dates[j])) continue;
      out_.choice(i) = static_cast<int>(j) + 1;
      Place(i + 1);
    }
    out_.choice(i) = 0;
  }

  bool Conflicts(int i, double d) {
    for (int k = 0; k < i; ++k) {
      // Subject i is the later one: its days count (see Compatible).
      if (!Compatible(d, p_.dates[k][out_.choice(k) - 1], p_.prepDays[i])) return true;
    }
    return false;
  }

  const Problem& p_;
  Reporter& out_;
};

// Domains are bitsets over the plan's distinct dates, kept per depth: after
// placing subjects 0..i-1, domain(i, m) holds the dates of subject m that
// suit all of them. A candidate is tried only when every later domain stays
// non-empty and the later subjects still fit in their dates with the spacing
// they need. Neither test drops a schedule or reorders them.
// kWords is the bitset length when fixed at compile time, 0 when not.
template <int kWords>
class BitsetSearch {
 public:
  BitsetSearch(const Problem& problem, const std::vector<double>& distinct, Reporter& reporter)
      : p_(problem), n_(problem.n), out_(reporter) {
    G_ = static_cast<int>(distinct.size());
    words_ = kWords > 0 ? kWords : (G_ + 63) / 64;
    for (const auto& dates : p_.dates) maxC_ = std::max(maxC_, static_cast<int>(dates.size()));
    unionScratch_.assign(W(), 0);
    BuildPositions(distinct);
    BuildRows(distinct);
    BuildPacking(distinct);
  }

  void Run() {
    for (int m = 0; m < n_; ++m) {
      if (Empty(Domain(0, m))) return;
    }
    if (!Packs(0)) return;
    Place(0);
  }

 private:
  int W() const { return kWords > 0 ? kWords : words_; }
  Word* Domain(int depth, int m) {
    return &domains_[(static_cast<std::size_t>(depth) * n_ + m) * W()];
  }
  const Word* Row(int i, int j, int m) const {
    return &rows_[((static_cast<std::size_t>(i) * maxC_ + j) * n_ + m) * W()];
  }
  static bool Test(const Word* bits, int x) { return (bits[x >> 6] >> (x & 63)) & 1; }
  static void Set(Word* bits, int x) { bits[x >> 6] |= Word{1} << (x & 63); }
  bool Empty(const Word* bits) const {
    for (int w = 0; w < W(); ++w) {
      if (bits[w]) return false;
    }
    return true;
  }

  void BuildPositions(const std::vector<double>& distinct) {
    position_.resize(n_);
    domains_.assign(static_cast<std::size_t>(n_ + 1) * n_ * W(), 0);
    for (int m = 0; m < n_; ++m) {
      for (double d : p_.dates[m]) {
        const int x = static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), d) -
                                       distinct.begin());
        position_[m].push_back(x);
        Set(Domain(0, m), x);
      }
    }
  }

  void BuildRows(const std::vector<double>& distinct) {
    rows_.assign(static_cast<std::size_t>(n_) * maxC_ * n_ * W(), 0);
    for (int i = 0; i < n_; ++i) {
      for (std::size_t j = 0; j < p_.dates[i].size(); ++j) {
        const double e = p_.dates[i][j];
        for (int m = i + 1; m < n_; ++m) {
          Word* row = &rows_[((static_cast<std::size_t>(i) * maxC_ + j) * n_ + m) * W()];
          for (int x : position_[m]) {
            // m is the later subject: |date - e| >= prepDays[m] (see Compatible).
            if (Compatible(distinct[x], e, p_.prepDays[m])) Set(row, x);
          }
        }
      }
    }
  }

  // Compatible is |d - e| >= the later subject's days, so later subjects
  // m1 < m2 stand at least prepDays[m2] apart in either order, so the subjects
  // from depth d on need n - d dates pairwise at least gap apart, gap being
  // the least preparation days among them but the first. The greedy count of
  // such dates in the union of their domains is the most there can be. Exact
  // only for whole day serials, which every date is; checked anyway.
  void BuildPacking(const std::vector<double>& distinct) {
    gapTable_.assign(n_ + 1, -1);
    sampling_.assign(n_ + 1, {});
    for (double d : distinct) {
      if (d != std::floor(d) || std::fabs(d) > 1e15) return;
    }
    std::vector<int> gaps;
    int gap = std::numeric_limits<int>::max();
    for (int d = n_ - 2; d >= 0; --d) {
      gap = std::min(gap, p_.prepDays[d + 1]);
      if (gap <= 0) break;
      if (gaps.empty() || gaps.back() != gap) {
        gaps.push_back(gap);
        for (int x = 0; x < G_; ++x) {
          const double limit = distinct[x] + gap;
          next_.push_back(static_cast<int>(
              std::lower_bound(distinct.begin() + x, distinct.end(), limit) - distinct.begin()));
        }
      }
      gapTable_[d] = static_cast<int>(gaps.size()) - 1;
    }
  }

  int FirstSetFrom(const Word* bits, int x) const {
    if (x >= G_) return G_;
    int w = x >> 6;
    Word word = bits[w] & (~Word{0} << (x & 63));
    while (word == 0) {
      if (++w >= W()) return G_;
      word = bits[w];
    }
    return (w << 6) + std::countr_zero(word);
  }

  // Where the test hardly ever fails (plans with room to spare), it costs more
  // than it saves: after a sample of tests with almost no failure it rests
  // for a while at that depth, then samples again.
  bool PacksWhereItPays(int depth) {
    Sampling& s = sampling_[depth];
    if (s.resting > 0) {
      --s.resting;
      return true;
    }
    const bool packs = Packs(depth);
    if (!packs) ++s.failed;
    if (++s.tested == kSampleTests) {
      if (s.failed * kFailureShareThatPays < kSampleTests) s.resting = kRestTests;
      s.tested = s.failed = 0;
    }
    return packs;
  }

  bool Packs(int depth) {
    const int table = gapTable_[depth];
    if (table < 0) return true;
    Word* all = unionScratch_.data();
    for (int w = 0; w < W(); ++w) all[w] = 0;
    for (int m = depth; m < n_; ++m) {
      const Word* dom = Domain(depth, m);
      for (int w = 0; w < W(); ++w) all[w] |= dom[w];
    }
    const int* next = &next_[static_cast<std::size_t>(table) * G_];
    int need = n_ - depth;
    for (int x = FirstSetFrom(all, 0); x < G_; x = FirstSetFrom(all, next[x])) {
      if (--need == 0) return true;
    }
    return false;
  }

  // Calls f(j) for each candidate j of subject i left in its domain, in list
  // order. The positions are gathered into a mask first: testing them one by
  // one branches unpredictably.
  template <class F>
  void ForEachCandidate(int i, F&& f) {
    const Word* mine = Domain(i, i);
    const int* positions = position_[i].data();
    const int count = static_cast<int>(position_[i].size());
    for (int base = 0; base < count; base += 64) {
      const int end = std::min(count, base + 64);
      Word left = 0;
      for (int j = base; j < end; ++j)
        left |= static_cast<Word>(Test(mine, positions[j])) << (j - base);
      for (; left != 0; left &= left - 1) f(base + std::countr_zero(left));
    }
  }

  void Place(int i) {
    if (i == n_ - 1) {
      ForEachCandidate(i, [&](int j) {
        out_.choice(i) = j + 1;
        out_.Schedule();
      });
    } else {
      ForEachCandidate(i, [&](int j) {
        if (!Narrow(i, j)) return;
        if (n_ - i >= 3 && !PacksWhereItPays(i + 1)) return;
        out_.choice(i) = j + 1;
        Place(i + 1);
      });
    }
    out_.choice(i) = 0;
  }

  // The later domains once subject i takes candidate j; false when one empties.
  bool Narrow(int i, int j) {
    for (int m = i + 1; m < n_; ++m) {
      const Word* cur = Domain(i, m);
      const Word* row = Row(i, j, m);
      Word* next = Domain(i + 1, m);
      Word any = 0;
      for (int w = 0; w < W(); ++w) any |= next[w] = cur[w] & row[w];
      if (!any) return false;
    }
    return true;
  }

  const Problem& p_;
  int n_;
  Reporter& out_;
  int G_ = 0;
  int words_ = 1;
  int maxC_ = 0;
  std::vector<std::vector<int>> position_;  // position_[m][j]: index of the date in `distinct`
  std::vector<Word> domains_;
  std::vector<Word> rows_;
  std::vector<Word> unionScratch_;
  std::vector<int> gapTable_;  // per depth: which next_ table, or -1 for no packing test
  std::vector<int> next_;      // per table and date: first date at least gap later
  struct Sampling {
    int tested = 0;
    int failed = 0;
    int resting = 0;
  };
  // Tests per sample: enough to see a failure rate of 1 in
  // kFailureShareThatPays a few times over.
  static constexpr int kSampleTests = 256;
  // A failure prunes a whole subtree, but every test is a pass over the
  // later subjects' domains; below one failure in this many tests the test is
  // taken as not paying for itself at that depth.
  static constexpr int kFailureShareThatPays = 64;
  // How many tests a depth skips before sampling again: long against a
  // sample, so sampling costs little, short against a big search, so a depth
  // where the test starts paying again gets it back.
  static constexpr int kRestTests = 1 << 14;
  std::vector<Sampling> sampling_;
};

double TableBytes(const Problem& problem, std::size_t distinct) {
  double maxC = 0;
  for (const auto& dates : problem.dates) maxC = std::max(maxC, static_cast<double>(dates.size()));
  const double n = problem.n;
  const double words = std::ceil(static_cast<double>(distinct) / 64);
  return (n * maxC * n + (n + 1) * n) * words * 8 + n * static_cast<double>(distinct) * 4;
}

}  // namespace

void RunSearch(const Plan& plan, int subjectCount, SearchState& state, SearchReports& reports,
               const SearchOptions& options) {
  const int n = std::max(subjectCount, 0);
  const Problem problem = ReadProblem(plan, n);
  Reporter reporter(n, reports);
  if (n == 0) {
    reporter.Schedule();
  } else {
    std::vector<double> distinct;
    for (const auto& dates : problem.dates)
      distinct.insert(distinct.end(), dates.begin(), dates.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (TableBytes(problem, distinct.size()) > static_cast<double>(options.tableBudgetBytes)) {
      DirectSearch(problem, reporter).Run();
    } else if (distinct.size() <= 64) {
      BitsetSearch<1>(problem, distinct, reporter).Run();
    } else {
      BitsetSearch<0>(problem, distinct, reporter).Run();
    }
  }
  reporter.Finish(state);
}

}  // namespace dorvena

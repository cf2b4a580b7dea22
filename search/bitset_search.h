#pragma once

// The state the bitset search's techniques share.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/assertions.h"
#include "search/prefix_ledger.h"
#include "search/sampling.h"
#include "search/sat_solver.h"
#include "search/search.h"
#include "search/search_context.h"

namespace dorvena {
namespace {

// Earlier choices, as a set of levels: bit k stands for subject k's choice.
// kAllLevels says "all of them", and also that a schedule was found.
using Levels = Word;
constexpr Levels kAllLevels = ~Levels{0};
// Subjects as a set: bit m stands for subject m.
using Subjects = Word;

// One subject of the spacing test at a depth, the depth's own first (see Packs).
struct PackStep {
  int subject;
  int spacing;  // the spacing tested after it, as an index of spacings_, or -1
  int need;     // the subjects so far, the depth's own among them
  int shift;    // with a spacing: its days where spacing is a shift of the bits by them, else 0
  Subjects subjects;  // those subjects, while the sets are tracked
};

// Domains are bitsets over the plan's distinct dates, kept per depth: after
// placing subjects 0..i-1, domain(i, m) holds the dates of subject m that
// suit all of them. A candidate is tried only when every later domain stays
// non-empty, the later subjects still fit in their dates with the spacing
// they need, and those that cannot share a date can each have one of their
// own; in a long search the later domains also lose the dates that would
// leave their spacing group short (PruneWherePays). None of the tests drops
// a schedule or reorders them. The techniques' members are defined each in
// a header of its own (domains.h, bounds.h, spacing_bound.h, matching_bound.h,
// early_pruning.h, dead_ends.h, scouts.h) over the state declared here.
//
// Words is the bitset length when fixed at compile time, 0 when not. With HasTables each
// candidate's narrowing of each later domain is a row built beforehand; without, it is worked out
// as the range of dates too close to the candidate's, which costs a little more per step and no
// memory.
template <int Words, bool HasTables>
class BitsetSearch {
 public:
  // A scout has a leader: it shares the leader's tables and starts from what the leader has ruled
  // out so far.
  BitsetSearch(const Problem& problem, const std::vector<SearchDay>& distinct, Reporter& reporter,
               const SearchOptions& options, const BitsetSearch* leader = nullptr)
      : problem_(problem),
        subjectCount_(problem.subjectCount),
        out_(reporter),
        dayCount_(static_cast<int>(distinct.size())),
        words_(Words > 0 ? Words : (dayCount_ + 63) / 64),
        // A step is one candidate tried, whose cost grows with these. A scout looks more often:
        // the search waits for it at its end.
        stop_(options, (leader != nullptr ? SearchTuning::kScoutStepsPerLook
                                          : SearchTuning::kBitsetStepsPerLook) /
                           (static_cast<long>(subjectCount_) * words_ + dayCount_)),
        bounds_(options.bounds),
        beforeEachExam_(problem.rule == PrepDaysRule::BeforeEachExam),
        tracksSets_(subjectCount_ <= 64),
        distinct_(distinct),
        scoutCount_(tracksSets_ ? options.scouts : 0),
        scoutFrom_(options.scoutAfterNodes),
        scoutsFirst_(options.scoutsFirst),
        stopFlag_(options.stop),
        deadline_(options.deadline),
        solverBudget_(options.solverBudgetBytes) {
    for (const auto& dates : problem_.dates)
      mostCandidates_ = std::max(mostCandidates_, static_cast<int>(dates.size()));
    unionScratch_.assign(WordCount(), 0);
    lastScratch_.assign(mostCandidates_, 0);
    usedScratch_.assign(WordCount(), 0);
    visitedScratch_.assign(WordCount(), 0);
    owner_.assign(dayCount_, 0);
    BuildPositions(distinct);
    BuildRanges(distinct);
    if constexpr (HasTables) {
      if (leader != nullptr) {
        rows_ = leader->rows_;
      } else {
        BuildRows();
      }
      rowData_ = rows_->data();
    }
    BuildPacking();
    BuildMatching();
    prunedLevels_.assign(subjectCount_, 0);
    pruneSampling_.assign(subjectCount_, {});
    // Without tracked sets it never starts: its removals need them.
    pruneFrom_ = tracksSets_ ? options.pruneAfterNodes : std::numeric_limits<std::int64_t>::max();
    if (leader != nullptr) {
      std::copy_n(leader->domains_.begin(), static_cast<std::size_t>(subjectCount_) * WordCount(),
                  domains_.begin());
      splitDepth_ = leader->splitDepth_;
      keyBits_ = leader->keyBits_;
      // Its subtrees lie deep in a long search; a leader has the sets its removals need.
      pruneFrom_ = 0;
      scoutCount_ = 0;
    } else if (scoutCount_ != 0) {
      ChooseSplit(options.scoutDepth);
    }
    // A scout has none: the search asks for the subtrees it meets itself. Without the sets, an
    // answer would have no levels to jump to.
    const bool asks = leader == nullptr && tracksSets_ && options.solver;
    askBudget_.assign(subjectCount_ + 1, asks ? options.solverAfterNodes : kNeverAsk);
    askFrom_ = askBudget_[0];
    entered_.assign(subjectCount_ + 1, 0);
  }

  // Every subject has a candidate; the caller saw to it.
  void Run() {
    for (int m = 0; m < subjectCount_; ++m) DORVENA_ASSERT(!problem_.dates[m].empty());
    Subjects ignored = 0;
    if (bounds_ && (!Packs(0, ignored) || !Matches(0, ignored))) return;
    Place(0);
  }

  // A scout's work (scouts.h).
  void RunScout(PrefixLedger& ledger);

 private:
  int WordCount() const { return Words > 0 ? Words : words_; }
  Word* Domain(int depth, int m) {
    return &domains_[(static_cast<std::size_t>(depth) * subjectCount_ + m) * WordCount()];
  }
  const Word* Row(int i, int j, int m) const {
    return &rowData_[((static_cast<std::size_t>(i) * mostCandidates_ + j) * subjectCount_ + m) *
                     WordCount()];
  }
  static bool Test(const Word* bits, int x) { return (bits[x >> 6] >> (x & 63)) & 1; }
  static void Set(Word* bits, int x) { bits[x >> 6] |= Word{1} << (x & 63); }

  // domains.h
  void BuildPositions(const std::vector<SearchDay>& distinct);
  void BuildRanges(const std::vector<SearchDay>& distinct);
  void BuildRows();
  bool TooClose(int i, int m, int x, int& low, int& high) const;
  int FirstSetFrom(const Word* bits, int x) const;
  template <class F>
  void ForEachCandidate(int i, F&& f);
  bool Narrow(int i, int j, Subjects& on);
  Word ClearRange(Word* bits, int from, int to) const;

  // bounds.h, with the sampling of sampling.h
  [[gnu::always_inline]] bool Admits(int i, int j, Subjects& on);
  [[gnu::always_inline]] bool BoundsHold(int depth, Subjects& on);

  // spacing_bound.h
  void BuildPacking();
  bool Packs(int depth, Subjects& on);
  bool PacksRow(int depth, const Word* row, Subjects& on) const;
  bool Fits(const Word* bits, int spacing, int need) const;
  bool FitsInWord(Word bits, const PackStep& step) const;

  // matching_bound.h
  void BuildMatching();
  bool Matches(int depth, Subjects& on);
  bool TakeFreeDate(int depth, int m);
  bool Augment(int depth, int m);

  // early_pruning.h
  bool PruneWherePays(int i, Subjects& on);
  [[gnu::noinline]] bool Prune(int i, Subjects& on);
  [[gnu::always_inline]] bool PruneGroup(Word* row, const PackStep* members, const PackStep& group,
                                         Subjects& on);

  // dead_ends.h
  // Bit k of a set of levels or of subjects.
  Word Bit(int k) const { return Word{1} << k; }
  Levels NarrowedBy(int depth, Subjects subjects);
  Levels Place(int i);
  void PlaceLast(int i);
  void RuleOut(int i, int x);

  const Problem& problem_;
  int subjectCount_;
  Reporter& out_;
  int dayCount_;
  int words_;
  StopCheck stop_;
  int mostCandidates_ = 0;
  std::vector<std::vector<int>> position_;  // position_[m][j]: index of the date in `distinct`
  enum class Reading : std::uint8_t { InDateOrder, ByRank, ByPosition };
  std::vector<Reading> reading_;  // per subject: how ForEachCandidate finds them
  std::vector<int> rank_;         // per subject and date index: its candidate there, or -1
  std::vector<Word> domains_;
  std::shared_ptr<const std::vector<Word>> rows_;  // shared with the scouts
  const Word* rowData_ = nullptr;
  std::vector<Word> unionScratch_;
  std::vector<int> spacings_;      // the positive preparation days, ascending
  std::vector<int> spacingIndex_;  // per subject: its days in spacings_, or -1 for days <= 0
  // Before each exam, per subject: its days, at least 1, in spacings_ (-1 when none is there).
  std::vector<int> nearIndex_;
  std::vector<int> low_, high_;    // per spacings_ and date: the range of dates too close
  std::vector<Word> laterMask_;    // the same in one word: the dates from high_ on
  std::vector<Word> earlierMask_;  // and those before low_
  bool shifts_ = false;            // whether the dates are consecutive days
  std::vector<Sampling> pruneSampling_;
  // Per level on the path: the levels its pruning rests on, itself among them; 0 for none.
  std::vector<Levels> prunedLevels_;
  // The pruning starts after this many nodes: a small search is over before it pays.
  std::int64_t pruneFrom_ = 0;
  std::vector<int> byPrep_;  // the later subjects with days >= 1, most days first
  std::vector<PackStep> packSteps_;
  std::vector<int> packFrom_;         // per depth: its first step; packFrom_[depth + 1] ends them
  std::vector<bool> allLaterApart_;   // per depth: every later subject has days >= 1
  std::vector<int> apart_;            // the subjects after the first with days >= 1
  std::vector<int> laterApart_;       // per depth: where in apart_ the later ones start
  std::vector<Word> usedScratch_;     // dates taken in the matching
  std::vector<Word> visitedScratch_;  // dates seen on one augmenting search
  std::vector<int> owner_;            // a taken date's subject
  std::vector<Sampling> sampling_;
  std::vector<Sampling> matchSampling_;
  bool bounds_;
  bool beforeEachExam_;
  bool tracksSets_;

  // scouts.h
  struct ScoutSearch;
  struct Lookahead;
  void ChooseSplit(int given);
  std::uint64_t KeyOf(int depth);
  std::uint64_t LastKeyBelow(int level);
  Levels PlaceOrRecall(int depth);
  bool StartScouts(std::uint64_t first);
  Levels Scout(int i);

  // sat_oracle.h
  // Past any node count a search reaches, and twice it still an int64.
  static constexpr std::int64_t kNeverAsk = std::numeric_limits<std::int64_t>::max() / 4;
  int Variable(int m, int x) const { return m * dayCount_ + x + 1; }
  // At Place(i)'s start: its prefix is new, and so is every deeper one. Nothing to keep when the
  // search never asks: the short searches would pay for it.
  void Enter(int i) {
    if (askFrom_ == kNeverAsk) return;
    entered_[i] = out_.nodes();
    settled_ = std::min(settled_, i - 1);
    askAt_ = entered_[settled_ + 1] + askBudget_[settled_ + 1];
  }
  // Out of line: inlined into Place's loop, it took registers from every candidate's tests.
  [[gnu::noinline]] Levels AskOracle(int i);
  bool StartOracle();
  Levels DropOracle();
  void TellOracle(int i, int x);

  const std::vector<SearchDay>& distinct_;
  int scoutCount_;  // negative: as many as the processors allow
  std::int64_t scoutFrom_;
  bool scoutsFirst_;
  int splitDepth_ = -1;  // none
  int keyBits_ = 0;
  std::unique_ptr<Lookahead> lookahead_;
  PrefixLedger* ledger_ = nullptr;  // a scout's

  const std::atomic<bool>* stopFlag_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::size_t solverBudget_;
  std::unique_ptr<SatSolver> oracle_;
  bool oracleTried_ = false;
  std::int64_t askFrom_ = kNeverAsk;  // the nodes a subtree takes before the first ask
  std::int64_t askAt_ = kNeverAsk;    // the node count at which the next ask is due
  // Per depth: the nodes its subtree takes before an ask, and the node count when the path's
  // prefix of that depth began.
  std::vector<std::int64_t> askBudget_;
  std::vector<std::int64_t> entered_;
  // The deepest prefix on the path worth going on with: a schedule below it, or the solver
  // found one or gave up; -1 for none.
  int settled_ = -1;
  std::vector<int> assumedScratch_;
  std::vector<int> lastScratch_;  // the last subject's positions, one schedule each
};

}  // namespace
}  // namespace dorvena

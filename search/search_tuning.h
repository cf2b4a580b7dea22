#pragma once

#include <cstddef>
#include <cstdint>

namespace dorvena {

// The values the search is tuned by, each measured on the benchmark's plans.
// None changes what the search finds or in what order, only how fast and in
// how much memory.
struct SearchTuning {
  // Budgets.
  // The compatibility tables take n * candidates * n bitsets; past this each
  // step works the narrowing out instead, a little slower and with no memory.
  static constexpr std::size_t kTableBudgetBytes = std::size_t{256} << 20;
  // The domains per depth take (n + 1) * n bitsets; past this the candidates
  // left are counted instead, which is slower per step but grows with the plan.
  static constexpr std::size_t kDomainBudgetBytes = std::size_t{256} << 20;
  // What the scouts' own domains and the like may take in all: each scout has
  // its own, so past this there are none.
  static constexpr std::size_t kScoutBudgetBytes = std::size_t{64} << 20;

  // Node thresholds: a search shorter than these is over before the work
  // would pay for itself.
  static constexpr std::int64_t kPruneAfterNodes = 16384;
  static constexpr std::int64_t kScoutAfterNodes = 8192;

  // The solver. It may hold this much in clauses, learned ones among them; past it the search
  // goes on alone.
  static constexpr std::size_t kSolverBudgetBytes = std::size_t{64} << 20;
  // A subtree's nodes without a schedule before it is asked about, where the scouts start too:
  // a search shorter than that is over before the solver has read the plan.
  static constexpr std::int64_t kSolverAfterNodes = kScoutAfterNodes;
  // A call may take a conflict per this many nodes of the budget, at least the least. Not tuned
  // yet: on W9 a conflict cost 10 to 15 us, some 50 nodes, and no call within these limits
  // proved a subtree empty.
  static constexpr std::int64_t kNodesPerConflict = 4;
  static constexpr std::int64_t kLeastSolverConflicts = 1000;

  // Where a bound pays. Tests per sample: enough to see a failure rate of 1 in
  // kFailureShareThatPays a few times over.
  static constexpr int kSampleTests = 256;
  // A depth's first sample is short: a small search is over before a long one.
  static constexpr int kFirstSampleTests = 32;
  // A failure prunes a whole subtree, but every test is a pass over the later
  // subjects' domains; below one failure in this many the test does not pay.
  static constexpr int kFailureShareThatPays = 64;
  // The tests a depth skips before sampling again: long against a sample, so
  // sampling costs little, short against a big search, so that a depth where
  // the test starts paying again gets it back.
  static constexpr int kRestTests = 1 << 14;
  // The spacing groups of the most days that the early pruning looks at: wider
  // ones cost more than they took out, narrower ones left more to search.
  static constexpr int kPrunedGroups = 3;

  // Scouts. At most this many by default: more shared the work no faster.
  static constexpr int kMaxScouts = 3;
  // How far they may run ahead (prefixes settled that the search has not
  // reached): enough to keep them busy, little enough to waste little.
  static constexpr int kMaxAhead = 256;
  // The split depth: shallower, the subtree of the first schedule held nearly
  // all the work, which the search does itself; and prefixes enough to share.
  static constexpr int kMinSplitDepth = 3;
  static constexpr double kMinPrefixes = 256;
  // Scouting stops once a third of the subtrees worked out have a schedule,
  // counted from these many on: the first few say little.
  static constexpr int kSettledWithBeforeClosing = 16;

  // Steps between looks at the stop request: often enough to stop within
  // milliseconds, seldom enough to cost nothing. Each is divided by what one
  // step costs; a scout looks more often, as the search waits for it at its
  // end.
  static constexpr long kPairwiseStepsPerLook = long{1} << 24;
  static constexpr long kBitsetStepsPerLook = long{1} << 19;
  static constexpr long kScoutStepsPerLook = long{1} << 13;
};

}  // namespace dorvena

#pragma once

// The solver asked about a long subtree without a schedule.

#include <algorithm>
#include <new>
#include <vector>

#include "platform/runtime/assertions.h"
#include "search/bitset_search.h"
#include "search/sat_solver.h"

namespace dorvena {
namespace {

// The oracle. Once the search has spent a budget of nodes below a prefix without a schedule, it
// asks a CDCL solver whether any schedule extends the prefix, the prefix's choices assumed. The
// plan is its clauses once per search: a variable per subject and date, a clause per subject for
// a date of its own, one per pair of dates too close under the rule in use, as Narrow takes them
// out. A schedule is a model, so on "unsatisfiable" no schedule extends the choices that the answer
// rests on (those the solver names as failed): they are a dead end's levels, as Place would return
// them, and the search jumps as it would have. No other answer skips anything, so the reports and
// their order stand. A model may give a subject more than one date; any one of them is a schedule
// still, as every clause but a subject's own forbids dates. What the solver learns it keeps for the
// next call.

// Asks about the shallowest prefix on the path not known to be worth going on with, if it has
// had its budget; the levels that rule the subtree out, else kAllLevels.
template <int Words, bool HasTables>
Levels BitsetSearch<Words, HasTables>::AskOracle(int i) {
  const int depth = settled_ + 1;
  askAt_ = kNeverAsk;
  if (depth > i) return kAllLevels;
  if (!oracle_ && (oracleTried_ || !StartOracle())) return kAllLevels;
  std::vector<int>& assumed = assumedScratch_;
  assumed.clear();
  for (int level = 0; level < depth; ++level)
    assumed.push_back(Variable(level, position_[level][out_.choice(level) - 1]));
  SatSolver::Answer answer = SatSolver::Answer::Unknown;
  try {
    out_.CountSolverCall();
    answer = oracle_->Solve(assumed, std::max(askBudget_[depth] / SearchTuning::kNodesPerConflict,
                                              SearchTuning::kLeastSolverConflicts));
    if (oracle_->bytes() > solverBudget_) return DropOracle();
  } catch (const std::bad_alloc&) {
    return DropOracle();
  }
  if (answer == SatSolver::Answer::Unsatisfiable) {
    Levels levels = 0;
    for (int level = 0; level < depth; ++level) {
      if (oracle_->Failed(assumed[level])) levels |= Bit(level);
    }
    askBudget_[depth] = std::max(askBudget_[depth] / 2, askFrom_);
    return levels;
  }
  // Stopped while it solved: the search stops as well.
  stop_.Now();
  // Asked in vain: this depth waits longer next time, so that the asks cost a share of the
  // search's time, not a multiple.
  askBudget_[depth] = std::min(2 * askBudget_[depth] + 1, kNeverAsk);
  settled_ = depth;
  // The path may go on in the model: those prefixes extend too.
  if (answer == SatSolver::Answer::Satisfiable) {
    while (settled_ < i &&
           oracle_->Holds(Variable(settled_, position_[settled_][out_.choice(settled_) - 1])))
      ++settled_;
  }
  if (settled_ < i) askAt_ = entered_[settled_ + 1] + askBudget_[settled_ + 1];
  return kAllLevels;
}

// The plan's clauses; false, leaving the search alone, when there is no solver or no memory for it.
template <int Words, bool HasTables>
bool BitsetSearch<Words, HasTables>::StartOracle() {
  oracleTried_ = true;
  oracle_ = SatSolver::Create(stopFlag_, deadline_);
  if (!oracle_) return false;
  try {
    std::vector<int> clause;
    for (int m = 0; m < subjectCount_; ++m) {
      clause.clear();
      const Word* own = Domain(0, m);
      for (int x = FirstSetFrom(own, 0); x < dayCount_; x = FirstSetFrom(own, x + 1))
        clause.push_back(Variable(m, x));
      oracle_->AddClause(clause);
    }
    for (int m = 1; m < subjectCount_; ++m) {
      const Word* later = Domain(0, m);
      for (int i = 0; i < m; ++i) {
        const Word* earlier = Domain(0, i);
        for (int x = FirstSetFrom(earlier, 0); x < dayCount_; x = FirstSetFrom(earlier, x + 1)) {
          int low = 0, high = 0;
          if (!TooClose(i, m, x, low, high)) continue;
          for (int y = FirstSetFrom(later, low); y < high; y = FirstSetFrom(later, y + 1)) {
            const int pair[] = {-Variable(i, x), -Variable(m, y)};
            oracle_->AddClause(pair);
          }
        }
        // A plan of many dates close together may not fit.
        if (oracle_->bytes() > solverBudget_) {
          DropOracle();
          return false;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    DropOracle();
  }
  return oracle_ != nullptr;
}

// No more asking: the search goes on alone.
template <int Words, bool HasTables>
inline Levels BitsetSearch<Words, HasTables>::DropOracle() {
  oracle_.reset();
  std::fill(askBudget_.begin(), askBudget_.end(), kNeverAsk);
  askFrom_ = kNeverAsk;
  askAt_ = kNeverAsk;
  return kAllLevels;
}

// A date ruled out for good is a fact the solver can use too.
template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::TellOracle(int i, int x) {
  try {
    const int never[] = {-Variable(i, x)};
    oracle_->AddClause(never);
  } catch (const std::bad_alloc&) {
    DropOracle();
  }
}

}  // namespace
}  // namespace dorvena

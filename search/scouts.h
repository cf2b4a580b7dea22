#pragma once

// The scouts, which work out subtrees ahead of the search, and their use of
// the prefix ledger.

#include <sched.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "search/bitset_search.h"
#include "search/prefix_ledger.h"

namespace dorvena {
namespace {

// Scouts. In a long search, threads of their own (scouts, each a BitsetSearch led by the search)
// work out ahead of it the subtrees below the prefixes of one depth: one with no schedule yields
// its set, as Place would return it there. Since a set rests only on the prefix's choices and on
// dates ruled out for good, which hold on every path, the search takes it in place of the subtree
// and jumps as it would have. A subtree with a schedule the search always goes through itself, so
// the reports and their order stand.

// A scout's search ends a subtree at its first schedule.
struct ScheduleBelow {};
class ScoutReports final : public SearchReports {
 public:
  void Schedule(std::int64_t, std::span<const int>) override { throw ScheduleBelow{}; }
  void End(std::int64_t) override {}
};

// The processors this process may run on: under an affinity mask, fewer than the machine has.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}
// A scout's work: the prefixes of the split depth in the search's order, each that it claims
// worked out below. Until the leader's search ends it or scouting stops paying.
template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::RunScout(PrefixLedger& ledger) {
  ledger_ = &ledger;
  try {
    Scout(0);
  } catch (const StopRequested&) {
  } catch (const std::exception&) {
    // Out of memory, say: its claim will never be settled, so the search goes on alone.
    ledger.Close();
  }
}

// Scouting.
template <int Words, bool HasTables>
struct BitsetSearch<Words, HasTables>::ScoutSearch {
  ScoutSearch(const BitsetSearch& leader, const PrefixLedger& ledger)
      : reporter(leader.subjectCount_, reports, &ledger.closedFlag(), 1),
        search(leader.problem_, leader.distinct_, reporter, ScoutOptions(leader, ledger), &leader) {
  }
  static SearchOptions ScoutOptions(const BitsetSearch& leader, const PrefixLedger& ledger) {
    SearchOptions options;
    options.stop = &ledger.closedFlag();
    options.bounds = leader.bounds_;
    return options;
  }
  ScoutReports reports;
  Reporter reporter;
  BitsetSearch search;
};

// The scouts and their ledger. Ending it closes the ledger, waits for the scouts and counts
// their nodes with the search's.
template <int Words, bool HasTables>
struct BitsetSearch<Words, HasTables>::Lookahead {
  Lookahead(std::uint64_t first, int maxAhead, Reporter& out) : ledger(first, maxAhead), out(out) {}
  Lookahead(const Lookahead&) = delete;
  Lookahead& operator=(const Lookahead&) = delete;
  ~Lookahead() {
    ledger.Close();
    for (std::thread& thread : threads) {
      if (thread.joinable()) thread.join();
    }
    for (const auto& scout : scouts) out.AddScoutNodes(scout->reporter.nodes());
  }
  PrefixLedger ledger;
  Reporter& out;
  std::vector<std::unique_ptr<ScoutSearch>> scouts;
  std::vector<std::thread> threads;
};

// The split: a depth with prefixes enough to share out, yet shallow, since every scout walks
// the levels above it. Its keys pack each level's candidate, the first level highest, so that
// they come in the search's order.
template <int Words, bool HasTables>
inline void BitsetSearch<Words, HasTables>::ChooseSplit(int given) {
  keyBits_ =
      std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(mostCandidates_ - 1))));
  double prefixes = 1;
  for (int depth = 1; depth <= subjectCount_ - 2 && depth * keyBits_ <= 64; ++depth) {
    prefixes *= static_cast<double>(problem_.dates[depth - 1].size());
    if (given > 0
            ? depth == given
            : depth >= SearchTuning::kMinSplitDepth && prefixes >= SearchTuning::kMinPrefixes) {
      splitDepth_ = depth;
      return;
    }
  }
}

template <int Words, bool HasTables>
inline std::uint64_t BitsetSearch<Words, HasTables>::KeyOf(int depth) {
  std::uint64_t key = 0;
  for (int level = 0; level < depth; ++level)
    key = key << keyBits_ | static_cast<std::uint64_t>(out_.choice(level) - 1);
  return key;
}

// The last key below the choices of levels up to this one.
template <int Words, bool HasTables>
inline std::uint64_t BitsetSearch<Words, HasTables>::LastKeyBelow(int level) {
  const int rest = keyBits_ * (splitDepth_ - 1 - level);
  const std::uint64_t key = KeyOf(level + 1);
  return rest == 0 ? key : key << rest | ((std::uint64_t{1} << rest) - 1);
}

// At a prefix of the split depth: what a scout found below it, else the subtree searched. The
// scouts start at the first such prefix.
template <int Words, bool HasTables>
inline Levels BitsetSearch<Words, HasTables>::PlaceOrRecall(int depth) {
  const std::uint64_t key = KeyOf(depth);
  if (!lookahead_ && !StartScouts(key)) return Place(depth);
  if (const auto ruledOutBy = lookahead_->ledger.Arrive(key, [this] { stop_.Now(); }))
    return *ruledOutBy;
  return Place(depth);
}

// False when there is no processor to spare: the search goes on without the split.
template <int Words, bool HasTables>
inline bool BitsetSearch<Words, HasTables>::StartScouts(std::uint64_t first) {
  // Asked of the system only here: it costs about as much as a short search.
  const int count = scoutCount_ >= 0
                        ? scoutCount_
                        : std::clamp(UsableProcessors() - 1, 0, SearchTuning::kMaxScouts);
  if (count == 0) {
    splitDepth_ = -1;
    return false;
  }
  lookahead_ = std::make_unique<Lookahead>(
      first, scoutsFirst_ ? std::numeric_limits<int>::max() : SearchTuning::kMaxAhead, out_);
  try {
    for (int s = 0; s < count; ++s) {
      ScoutSearch& scout = *lookahead_->scouts.emplace_back(
          std::make_unique<ScoutSearch>(*this, lookahead_->ledger));
      lookahead_->threads.emplace_back(
          [&search = scout.search, &ledger = lookahead_->ledger] { search.RunScout(ledger); });
    }
  } catch (const std::exception&) {
    // No thread or no memory for one more: the search goes on with those it has.
    if (lookahead_->scouts.size() > lookahead_->threads.size()) lookahead_->scouts.pop_back();
  }
  if (scoutsFirst_) {
    for (std::thread& thread : lookahead_->threads) thread.join();
  }
  return true;
}

// Place's walk down to the split depth, each prefix there claimed is worked out by Place. It
// jumps back as Place does where a prefix's levels allow, since the search will too; anything
// else counts as all levels, for a walk that skips nothing it need not.
template <int Words, bool HasTables>
inline Levels BitsetSearch<Words, HasTables>::Scout(int i) {
  Levels jump = kAllLevels;
  ForEachCandidate(i, [&](int j) {
    stop_.Step();
    out_.Choose(i, j + 1);
    if (ledger_->Passed(LastKeyBelow(i))) return true;
    Subjects subjects = 0;
    if (!Admits(i, j, subjects)) return true;
    Levels below = kAllLevels;
    if (i + 1 < splitDepth_) {
      below = Scout(i + 1);
    } else if (const std::uint64_t key = KeyOf(i + 1); ledger_->Claim(key)) {
      try {
        below = Place(i + 1);
      } catch (const ScheduleBelow&) {
      }
      if (below == kAllLevels) {
        ledger_->SettleWith(key);
      } else {
        ledger_->SettleWithout(key, below);
      }
    }
    if (below != kAllLevels && !(below & Bit(i))) {
      jump = below;
      return false;
    }
    return !ledger_->closed();
  });
  return jump;
}

}  // namespace
}  // namespace dorvena

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace dorvena {

// What scouts running ahead of a search have settled about the subtrees below
// its prefixes of one depth. A prefix is a key whose order is the search's
// order, so that the search arrives at keys in ascending order. A scout claims
// a key the search has not reached, works it out and settles it: no schedule
// below it, with the levels that rule it out, or at least one schedule, which
// the search then has to find itself, in order. Once scouting stops paying,
// the ledger closes and every scout ends.
class PrefixLedger {
 public:
  using Levels = std::uint64_t;

  // The search arrives at keys from first on.
  PrefixLedger(std::uint64_t first, int maxAhead) : maxAhead_(maxAhead), next_(first) {}

  // For a scout: whether it is to work out this key; false once the search has
  // passed it, another scout holds it, or the ledger has closed. Waits while
  // the scouts have settled maxAhead keys that the search has not reached.
  bool Claim(std::uint64_t key);
  void SettleWithout(std::uint64_t key, Levels ruledOutBy);
  void SettleWith(std::uint64_t key);
  // For a scout, between claims: whether the search has passed this key.
  bool Passed(std::uint64_t key) const { return key < next_.load(std::memory_order_relaxed); }

  // For the search, at a key above the last: the levels that rule out the subtree when a scout
  // found none there, waiting for a scout that is working it out; nothing when the search is to
  // search it itself. whileWaiting is called every millisecond of a wait and may throw.
  std::optional<Levels> Arrive(std::uint64_t key, const std::function<void()>& whileWaiting);

  void Close();
  bool closed() const { return closed_.load(std::memory_order_relaxed); }
  // The claims waiting for the search to take a settled key, as the tests see them.
  int heldBackClaims() const;
  // Set once closed: the scouts' stop flag.
  const std::atomic<bool>& closedFlag() const { return closed_; }

 private:
  enum class State : std::uint8_t { Working, Without, With };
  struct Entry {
    State state = State::Working;
    Levels ruledOutBy = 0;
  };
  void Settle(std::uint64_t key, Entry entry);

  const int maxAhead_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::uint64_t, Entry> entries_;  // keys from next_ on only
  int settledAhead_ = 0;
  int heldBack_ = 0;
  int settledWith_ = 0;
  int settledWithout_ = 0;
  std::atomic<std::uint64_t> next_;  // the lowest key the search may still arrive at
  std::atomic<bool> closed_{false};
};

}  // namespace dorvena

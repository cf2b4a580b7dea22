/*
 * Scouts claim and settle keys while the search arrives at them in ascending order, with one mutex
 * guarding the entries and counts. Claim enters a key as Working, Settle turns it into Without or
 * With, and Arrive erases it. Settle, Close and an Arrive that lowers settledAhead_ wake the
 * waiting threads.
 */
#include "search/prefix_ledger.h"

#include <chrono>
#include <limits>

#include "platform/runtime/assertions.h"
#include "search/search_tuning.h"

namespace dorvena {

bool PrefixLedger::Claim(std::uint64_t key) {
  std::unique_lock lock(mutex_);
  const auto free = [&] { return closed() || settledAhead_ < maxAhead_; };
  if (!free()) {
    ++heldBack_;
    changed_.wait(lock, free);
    --heldBack_;
  }
  // The wait also ends on closing, and the search may have passed the key meanwhile. try_emplace
  // enters it as Working and fails when a scout has already claimed or settled it.
  if (closed() || Passed(key)) return false;
  return entries_.try_emplace(key).second;
}

void PrefixLedger::SettleWithout(std::uint64_t key, Levels ruledOutBy) {
  Settle(key, {State::Without, ruledOutBy});
}

void PrefixLedger::SettleWith(std::uint64_t key) { Settle(key, {State::With, 0}); }

void PrefixLedger::Settle(std::uint64_t key, Entry entry) {
  {
    const std::lock_guard lock(mutex_);
    ++(entry.state == State::With ? settledWith_ : settledWithout_);
    // Once the minimum is reached, 10 keys With close the ledger against 19 Without (20 > 19), but
    // not against 20.
    if (settledWith_ >= SearchTuning::kSettledWithBeforeClosing &&
        settledWith_ * 2 > settledWithout_)
      closed_ = true;
    // One the search passed while it was worked out was dropped.
    if (const auto it = entries_.find(key); it != entries_.end()) {
      it->second = entry;
      ++settledAhead_;
    }
  }
  changed_.notify_all();
}

std::optional<PrefixLedger::Levels> PrefixLedger::Arrive(
    std::uint64_t key, const std::function<void()>& whileWaiting) {
  std::unique_lock lock(mutex_);
  DORVENA_ASSERT(key >= next_);  // in ascending order
  // At the largest key, key + 1 would wrap to 0 and Passed would then hold for no key.
  next_ = key == std::numeric_limits<std::uint64_t>::max() ? key : key + 1;
  // Keys the search skipped are of no more use, and scouts held back by them may go on.
  const int aheadBefore = settledAhead_;
  for (auto it = entries_.begin(); it != entries_.end() && it->first < key;) {
    if (it->second.state != State::Working) --settledAhead_;
    it = entries_.erase(it);
  }
  Entry entry{State::With, 0};
  if (const auto it = entries_.find(key); it != entries_.end()) {
    while (it->second.state == State::Working && !closed()) {
      changed_.wait_for(lock, std::chrono::milliseconds(1));
      whileWaiting();
    }
    entry = it->second;
    // It is still Working only when the ledger closed, and such an entry was never counted in
    // settledAhead_.
    if (entry.state != State::Working) --settledAhead_;
    entries_.erase(it);
  }
  const bool freed = settledAhead_ < aheadBefore;
  lock.unlock();
  if (freed) changed_.notify_all();
  if (entry.state == State::Without) return entry.ruledOutBy;
  return std::nullopt;
}

int PrefixLedger::heldBackClaims() const {
  const std::lock_guard lock(mutex_);
  return heldBack_;
}

void PrefixLedger::Close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

}  // namespace dorvena

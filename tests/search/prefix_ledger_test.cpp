/*
 * Checks how scout threads and one search share keys through a ledger. Scouts claim keys ahead of
 * the search and settle them with or without a schedule; the search, arriving at a key, gets the
 * levels settled for it, or nullopt when it has to search there itself. Keys settled ahead fill a
 * lead, the constructor's second number, and a full lead blocks further claims until the search
 * moves on or the ledger closes. The polling loops carry deadlines, and a claim that may still be
 * blocked is let go by Close before its thread is joined.
 */
#include "search/prefix_ledger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace dorvena {
namespace {

void Nothing() {}

TEST(PrefixLedger, AKeyGoesToOneScoutAndOnlyAheadOfTheSearch) {
  PrefixLedger ledger(10, 256);
  EXPECT_FALSE(ledger.Claim(9)) << "before the search's first key";
  EXPECT_TRUE(ledger.Claim(12));
  EXPECT_FALSE(ledger.Claim(12)) << "held by another scout";
  ledger.SettleWithout(12, 0b101);
  EXPECT_EQ(ledger.Arrive(10, Nothing), std::nullopt) << "nobody's: the search's own";
  EXPECT_FALSE(ledger.Claim(10));
  EXPECT_TRUE(ledger.Passed(10));
  EXPECT_FALSE(ledger.Passed(11));
  EXPECT_EQ(ledger.Arrive(12, Nothing), PrefixLedger::Levels{0b101});
  EXPECT_FALSE(ledger.Claim(12)) << "passed";
}

TEST(PrefixLedger, TheSearchWaitsForTheScoutWorkingOnItsKey) {
  PrefixLedger ledger(0, 256);
  ASSERT_TRUE(ledger.Claim(3));
  std::atomic<bool> waiting = false;
  // The callback given to Arrive raises the flag from inside that call, so the scout normally
  // settles while the search is waiting. Settling sooner could let Arrive return without a wait.
  std::thread scout([&] {
    // Settles once the search waits, or late enough to show that it never did.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!waiting && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    ledger.SettleWith(3);
  });
  EXPECT_EQ(ledger.Arrive(3, [&] { waiting = true; }), std::nullopt)
      << "a schedule below: searched";
  scout.join();
  EXPECT_TRUE(waiting);
}

// Whether a scout's claim goes through within the patience given; one still
// held back then is let go by the ledger's closing and counts as refused.
bool ClaimsWithin(PrefixLedger& ledger, std::uint64_t key, std::chrono::milliseconds patience) {
  std::atomic<bool> done = false;
  // Not atomic: the scout writes it and it is read after join, which orders the two.
  bool claimed = false;
  std::thread scout([&] {
    claimed = ledger.Claim(key);
    done = true;
  });
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (!done && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  // Has to precede join, since a claim still blocked would never return. The ledger is therefore
  // spent after this call.
  ledger.Close();
  scout.join();
  return claimed;
}
// An upper bound, not a delay: the loops using it leave as soon as their condition holds.
constexpr std::chrono::milliseconds kAtOnce{2000};

// Whether `claims` scouts' claims are seen held back within kAtOnce.
bool HeldBackWithin(const PrefixLedger& ledger, int claims) {
  const auto giveUp = std::chrono::steady_clock::now() + kAtOnce;
  while (ledger.heldBackClaims() < claims) {
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::yield();
  }
  return true;
}

// Whether a scout's claim of key is held back, and then refused as the
// ledger closes.
bool HeldBackUntilClosed(PrefixLedger& ledger, std::uint64_t key) {
  bool claimed = false;
  std::thread scout([&] { claimed = ledger.Claim(key); });
  const bool heldBack = HeldBackWithin(ledger, 1);
  ledger.Close();
  scout.join();
  return heldBack && !claimed;
}

TEST(PrefixLedger, KeysTheSearchJumpedPastNoLongerHoldTheScoutsBack) {
  struct Case {
    const char* name;
    std::uint64_t arrival;
  } cases[] = {{"at a key nobody claimed", 5}, {"past them all", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a lead of 1, key 2 alone fills it once settled, while key 1 stays claimed and
    // unsettled. Arriving at 5 or 9 passes both, and must not wait for key 1.
    PrefixLedger ledger(0, 1);
    ASSERT_TRUE(ledger.Claim(1));
    ASSERT_TRUE(ledger.Claim(2));
    ledger.SettleWithout(2, 1);
    std::atomic<bool> claimed = false;
    std::thread scout([&] { claimed = ledger.Claim(12); });
    EXPECT_TRUE(HeldBackWithin(ledger, 1)) << "the claim held back by key 2";
    EXPECT_EQ(ledger.Arrive(c.arrival, Nothing), std::nullopt);
    const auto giveUp = std::chrono::steady_clock::now() + kAtOnce;
    while (!claimed && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    ledger.Close();
    scout.join();
    EXPECT_TRUE(claimed) << "the claim held back by key 2";
  }
}

TEST(PrefixLedger, AKeySettledAfterTheSearchPassedItIsDropped) {
  PrefixLedger ledger(0, 1);
  ASSERT_TRUE(ledger.Claim(1));
  EXPECT_EQ(ledger.Arrive(5, Nothing), std::nullopt);
  // If this late result counted, it would fill the lead of 1 and hold back the claim of 7.
  ledger.SettleWithout(1, 1);
  EXPECT_TRUE(ClaimsWithin(ledger, 7, kAtOnce)) << "no lead taken by it";
}

TEST(PrefixLedger, ScoutsWaitWhenFarAheadUntilTheSearchTakesOne) {
  PrefixLedger ledger(0, 2);
  for (std::uint64_t key : {1, 2}) {
    ASSERT_TRUE(ledger.Claim(key));
    ledger.SettleWithout(key, 1);
  }
  std::atomic<bool> claimed = false;
  std::thread scout([&] { claimed = ledger.Claim(3); });
  EXPECT_TRUE(HeldBackWithin(ledger, 1)) << "two ahead";
  EXPECT_FALSE(claimed);
  EXPECT_EQ(ledger.Arrive(1, Nothing), PrefixLedger::Levels{1});
  const auto giveUp = std::chrono::steady_clock::now() + kAtOnce;
  while (!claimed && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  EXPECT_TRUE(claimed);
  if (!claimed) ledger.Close();
  scout.join();

  // Key 2 is still ahead, so settling 3 fills the lead of two again.
  ledger.SettleWithout(3, 0b11);
  EXPECT_TRUE(HeldBackUntilClosed(ledger, 4)) << "two ahead again";
  EXPECT_EQ(ledger.Arrive(3, Nothing), PrefixLedger::Levels{0b11}) << "settled before it closed";
}

TEST(PrefixLedger, ClosesOnceMostSubtreesHaveASchedule) {
  PrefixLedger ledger(0, 256);
  std::uint64_t key = 0;
  for (int k = 0; k < 20; ++k) {
    ASSERT_TRUE(ledger.Claim(++key));
    ledger.SettleWithout(key, 1);
  }
  for (int k = 0; k < 10; ++k) {
    ASSERT_TRUE(ledger.Claim(++key));
    ledger.SettleWith(key);
  }
  EXPECT_FALSE(ledger.closed()) << "10 of 30";
  // Eleven more make 21 of 41, the first majority, as 20 of 40 is just half. The loop checks
  // closed() first because a refused claim would fail the assertion.
  for (int k = 0; k < 11 && !ledger.closed(); ++k) {
    ASSERT_TRUE(ledger.Claim(++key));
    ledger.SettleWith(key);
  }
  EXPECT_TRUE(ledger.closed());
  EXPECT_TRUE(ledger.closedFlag().load());
}

}  // namespace
}  // namespace dorvena

#pragma once

// Where a bound pays for itself: the sampling every bound's test goes through.

#include "search/search_tuning.h"

namespace dorvena {
namespace {

// Where a test hardly ever fails (plans with room to spare), it costs more
// than it saves: after a sample of tests with almost no failure it rests
// for a while at that depth, then samples again.
struct Sampling {
  int tested = 0;
  int failed = 0;
  int resting = 0;
  int sample = SearchTuning::kFirstSampleTests;
};

// Runs the test where it pays. True: it passes or rests.
template <class Check>
[[gnu::always_inline]] inline bool WhereItPays(Sampling& s, Check&& test) {
  if (s.resting > 0) {
    --s.resting;
    return true;
  }
  const bool passes = test();
  if (!passes) ++s.failed;
  if (++s.tested == s.sample) {
    if (s.failed * SearchTuning::kFailureShareThatPays < s.sample)
      s.resting = SearchTuning::kRestTests;
    s.tested = s.failed = 0;
    s.sample = SearchTuning::kSampleTests;
  }
  return passes;
}

}  // namespace
}  // namespace dorvena

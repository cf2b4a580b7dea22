// Small plans from the fuzzer's bytes, searched by the fast search (with and
// without its tables) and by the reference search: the reports and the state
// left behind must be identical.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "reference/reference_search.h"
#include "plan/plan.h"
#include "search/search.h"

namespace {

struct Report {
  std::int64_t number;
  std::vector<int> choice;  // empty for the end
  bool end;
  bool operator==(const Report&) const = default;
};

class Recorder final : public dorvena::SearchReports {
 public:
  void Schedule(std::int64_t number, std::span<const int> choice) override {
    if (reports.size() < kMaxReports)
      reports.push_back({number, {choice.begin(), choice.end()}, false});
  }
  void End(std::int64_t pass) override { reports.push_back({pass, {}, true}); }
  static constexpr std::size_t kMaxReports = 100000;
  std::vector<Report> reports;
};

// Reads the plan byte by byte; missing bytes read as 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dorvena;
  Bytes bytes(data, size);
  // Up to 6 subjects of up to 7 dates each keeps a run to at most 7^6 schedules.
  const int n = bytes.Next() % 7;
  Plan plan;
  for (int k = 1; k <= n; ++k) {
    const int count = bytes.Next() % 8;
    plan.SetCandidateCount(k, count);
    // Dates within about two months, so that spacing decides.
    for (int j = 1; j <= count; ++j) plan.SetCandidateDate(k, j, 37622 + bytes.Next() % 64);
    plan.SetPrepDays(k, bytes.Next() % 24 - 4);
  }

  Recorder reference;
  SearchState referenceState;
  reference::RunSearch(plan, n, referenceState, reference);
  for (std::size_t budget : {std::size_t{256} << 20, std::size_t{0}}) {
    Recorder fast;
    SearchState state;
    RunSearch(plan, n, state, fast, SearchOptions{budget});
    if (!(fast.reports == reference.reports) || state.choice != referenceState.choice ||
        state.solutionCounter != referenceState.solutionCounter ||
        state.solutionFound != referenceState.solutionFound) {
      std::fprintf(stderr, "the searches differ (table budget %zu)\n", budget);
      std::abort();
    }
  }
  return 0;
}

// Generate and the search on the workloads, each against the baseline in the
// same run where the baseline ends in reasonable time, and W1's output against
// the disk: the same number of bytes written in 8 MiB writes to the same
// folder. The fast search and Generate run with a stop flag that is never
// set, as the program's callers give it. Also the four schedule orders over
// W1's 12 million rows and its rows with one and with two dates fixed, the
// diagnosis of W3, which has no schedule, and the time to the first schedule
// of W8's plans, and to the first schedule or the end of W9's, with and
// without the solver. The searches report the partial schedules they went through
// as "nodes".
//
//   dorvena_bench [--dir=FOLDER] [--warm-up] [benchmark flags]
//
// Output files go to FOLDER, else $DORVENA_BENCH_DIR, else a fresh folder in
// the temp directory; each is removed once timed. --warm-up first writes and
// removes a file of W1's size there: on a virtual machine the first run over
// fresh page cache can take several times longer, whichever benchmark it is.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "diagnosis/diagnosis.h"
#include "platform/runtime/messages.h"
#include "reference/reference_search.h"
#include "reference/store_filler.h"
#include "reference/workloads.h"
#include "results/results_store.h"
#include "results/schedule_filter.h"
#include "results/schedule_order.h"
#include "search/generate.h"
#include "search/schedule_lines.h"
#include "search/search.h"

namespace dorvena::bench {
namespace {

namespace fs = std::filesystem;

fs::path outputFolder;
std::map<std::string, std::uintmax_t> outputBytes;  // by workload, from the fast Generate

class LastMessage final : public MessageSink {
 public:
  void ShowMessage(const std::string& shown) override { text = shown; }
  std::string text;
};

class Counter final : public SearchReports {
 public:
  void Schedule(std::int64_t, std::span<const int> choice) override {
    ++schedules;
    benchmark::DoNotOptimize(choice.data());
  }
  void End(std::int64_t) override {}
  long long schedules = 0;
};

using SearchFn = void (*)(const Plan&, int, SearchState&, SearchReports&);

void FastSearch(const Plan& plan, int n, SearchState& state, SearchReports& reports) {
  static const std::atomic<bool> kNever{false};
  SearchOptions options;
  options.stop = &kNever;
  RunSearch(plan, n, state, reports, options);
}

void BaselineSearch(const Plan& plan, int n, SearchState& state, SearchReports& reports) {
  reference::RunSearch(plan, n, state, reports);
}

// Removes a timed file; after a big one waits for the disk to settle, so
// that writing back one run's data does not slow the next.
void Discard(const std::string& path) {
  std::error_code ignored;
  const bool big = fs::file_size(path, ignored) > (std::uintmax_t{64} << 20);
  fs::remove(path);
  if (big) ::sync();
}

// With a stop flag never set and a progress count, as the window runs it.
GenerateRequest RequestFor(const Workload& w, const std::string& path, MessageSink& messages,
                           ResultsStore& results) {
  static const std::atomic<bool> kNever{false};
  static std::atomic<std::int64_t> found{0};
  return {w.names, w.prepBoxText, path, WorkloadFormat(), &messages, &results, &kNever, &found};
}

// engine is null for the program's own.
void TimeGenerate(benchmark::State& state, const Workload& w, const GenerateEngine* engine,
                  const std::string& kind) {
  const std::string path = (outputFolder / (w.name + "-" + kind + ".txt")).string();
  for (auto _ : state) {
    state.PauseTiming();
    Plan plan = w.plan;
    ResultsStore results;
    LastMessage messages;
    GenerateRequest request = RequestFor(w, path, messages, results);
    // As the window runs it, with the counts by date.
    if (kind == "counted") request.dateCounts = &results.dateCounts();
    state.ResumeTiming();
    const GenerateOutcome outcome =
        engine ? Generate(plan, request, *engine) : Generate(plan, request);
    state.PauseTiming();
    if (outcome.schedules != w.expectedSchedules) state.SkipWithError("wrong number of schedules");
    if (kind == "fast") outputBytes[w.name] = fs::file_size(path);
    Discard(path);
    state.ResumeTiming();
  }
}

void TimeSearch(benchmark::State& state, const Workload& w, SearchFn search) {
  const int n = static_cast<int>(w.names.size());
  for (auto _ : state) {
    Counter counter;
    SearchState searchState;
    search(w.plan, n, searchState, counter);
    if (counter.schedules != w.expectedSchedules) state.SkipWithError("wrong number of schedules");
    state.counters["nodes"] = static_cast<double>(searchState.nodes);
    state.counters["scout nodes"] = static_cast<double>(searchState.scoutNodes);
  }
}

// Ends a search at its first schedule: the fast one by its stop flag, the
// baseline, which has none, by an exception.
class FirstOnly final : public SearchReports {
 public:
  explicit FirstOnly(std::atomic<bool>* stop) : stop_(stop) {}
  struct Found {};
  void Schedule(std::int64_t, std::span<const int> choice) override {
    first.assign(choice.begin(), choice.end());
    if (!stop_) throw Found{};
    *stop_ = true;
  }
  void End(std::int64_t) override {}
  std::vector<int> first;

 private:
  std::atomic<bool>* stop_;
};

std::map<std::string, std::vector<int>> firstSchedules;  // by workload, from the fast search

// The dense plans' searches that take longer than this are stopped there and count as such: a few
// take minutes.
constexpr auto kDenseDeadline = std::chrono::seconds(5);

enum class FirstBy : std::uint8_t { Baseline, Fast, Solver };

void TimeFirstSchedule(benchmark::State& state, const Workload& w, FirstBy by) {
  const int n = static_cast<int>(w.names.size());
  const bool dense = w.name.rfind("W9", 0) == 0;
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    FirstOnly reports(by != FirstBy::Baseline ? &stop : nullptr);
    SearchState searchState;
    if (by != FirstBy::Baseline) {
      SearchOptions options;
      options.stop = &stop;
      options.solver = by == FirstBy::Solver;
      if (dense) options.deadline = std::chrono::steady_clock::now() + kDenseDeadline;
      RunSearch(w.plan, n, searchState, reports, options);
      state.counters["nodes"] = static_cast<double>(searchState.nodes);
      state.counters["scout nodes"] = static_cast<double>(searchState.scoutNodes);
      state.counters["solver calls"] = static_cast<double>(searchState.solverCalls);
      const bool ended = reports.first.empty() && !searchState.stopped;
      state.counters["stopped"] = searchState.stopped && reports.first.empty() ? 1 : 0;
      auto& first = firstSchedules[w.name];
      if (by == FirstBy::Fast) {
        first = reports.first;
      } else if (!reports.first.empty() && !first.empty() && first != reports.first) {
        state.SkipWithError("another first schedule");
      }
      // A dense plan may have no schedule at all: its end is what counts.
      if (dense && (ended || searchState.stopped)) continue;
    } else {
      try {
        reference::RunSearch(w.plan, n, searchState, reports);
      } catch (const FirstOnly::Found&) {
      }
      const auto it = firstSchedules.find(w.name);
      if (it != firstSchedules.end() && it->second != reports.first)
        state.SkipWithError("another first schedule");
    }
    if (reports.first.empty()) state.SkipWithError("no schedule");
  }
}

// The floor for W1: nothing but its bytes, in 8 MiB writes.
void TimeDisk(benchmark::State& state, const Workload& w) {
  if (!outputBytes.count(w.name)) {
    Plan plan = w.plan;
    ResultsStore results;
    LastMessage messages;
    const std::string path = (outputFolder / (w.name + "-size.txt")).string();
    Generate(plan, RequestFor(w, path, messages, results));
    outputBytes[w.name] = fs::file_size(path);
    fs::remove(path);
  }
  const std::uintmax_t total = outputBytes[w.name];
  const std::string block(std::size_t{8} << 20, '.');
  const std::string path = (outputFolder / (w.name + "-floor.txt")).string();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
      state.SkipWithError("cannot create the floor file");
      break;
    }
    for (std::uintmax_t done = 0; done < total;) {
      const std::size_t size =
          static_cast<std::size_t>(std::min<std::uintmax_t>(block.size(), total - done));
      const ssize_t n = ::write(fd, block.data(), size);
      if (n <= 0) {
        state.SkipWithError("write failed");
        break;
      }
      done += static_cast<std::uintmax_t>(n);
    }
    ::close(fd);
    state.PauseTiming();
    Discard(path);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(total) * state.iterations());
}

// The results store after a Generate of the workload, and its dates.
std::vector<std::vector<DaySerial>> FillStore(ResultsStore& results, const Workload& w) {
  const int n = static_cast<int>(w.names.size());
  results.Start(w.names);
  std::vector<std::vector<DaySerial>> dates = CandidateDatesOf(w.plan, n);
  std::vector<std::vector<std::string>> texts(n);
  for (int k = 0; k < n; ++k) texts[k].assign(dates[k].size(), "");
  results.SetCandidateTexts(texts);
  StoreFiller filler(results);
  SearchState searchState;
  RunSearch(w.plan, n, searchState, filler);
  return dates;
}

// Ordering the rows of the results store, as the results window would.
void TimeOrder(benchmark::State& state, const Workload& w, ScheduleOrder order) {
  ResultsStore results;
  const std::vector<std::vector<DaySerial>> dates = FillStore(results, w);
  if (results.ScheduleCount() != w.expectedSchedules) state.SkipWithError("wrong number of rows");
  const OrderSettings settings{PrepDaysOf(w.plan, static_cast<int>(w.names.size())),
                               kDefaultCrowdWindow};
  for (auto _ : state) {
    const RowOrder rows = OrderSchedules(results, dates, order, settings);
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(results.ScheduleCount()) * state.iterations());
}

// Showing only the rows with the first `fixes` subjects' dates of the middle
// row, over the widest-gap order, as the results window would.
void TimeFilter(benchmark::State& state, const Workload& w, int fixes) {
  ResultsStore results;
  const std::vector<std::vector<DaySerial>> dates = FillStore(results, w);
  if (results.ScheduleCount() != w.expectedSchedules) state.SkipWithError("wrong number of rows");
  const RowOrder order = OrderSchedules(results, dates, ScheduleOrder::WidestGap);
  std::vector<DateFix> fixed;
  for (int k = 0; k < fixes; ++k)
    fixed.push_back({k, results.Choice(k, results.ScheduleCount() / 2)});
  std::int64_t shown = 0;
  for (auto _ : state) {
    const ShownRows rows = FilterSchedules(results, order, fixed, &results.memoryBudget(), &dates);
    shown = rows.size();
    benchmark::DoNotOptimize(shown);
  }
  const auto stored = static_cast<double>(results.ScheduleCount());
  state.counters["shown"] = static_cast<double>(shown);
  // What the shown rows keep, and what the pass takes besides: a bit a row.
  state.counters["bytes/row"] = static_cast<double>(shown) * 4 / stored;
  state.counters["peak bytes/row"] = (static_cast<double>(shown) * 4 + stored / 8) / stored;
  state.SetItemsProcessed(static_cast<std::int64_t>(results.ScheduleCount()) * state.iterations());
}

void TimeDiagnose(benchmark::State& state, const Workload& w) {
  const int n = static_cast<int>(w.names.size());
  for (auto _ : state) {
    const Diagnosis d = Diagnose(w.plan, n);
    if ((d.verdict == Diagnosis::Verdict::Placeable) != (w.expectedSchedules > 0)) {
      state.SkipWithError("wrong verdict");
    }
    benchmark::DoNotOptimize(d.sets.data());
  }
}

void WarmUp() {
  const std::string block(std::size_t{8} << 20, '.');
  const std::string path = (outputFolder / "warm-up.txt").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return;
  for (int i = 0; i < 160; ++i) {
    if (::write(fd, block.data(), block.size()) <= 0) break;
  }
  ::close(fd);
  Discard(path);
}

// Seconds per iteration of every repetition, by benchmark name.
class Collector final : public benchmark::ConsoleReporter {
 public:
  Collector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      seconds[run.run_name.function_name].push_back(run.real_accumulated_time /
                                                    static_cast<double>(run.iterations));
      if (const auto it = run.counters.find("nodes"); it != run.counters.end())
        nodes[run.run_name.function_name] = it->second.value;
      if (const auto it = run.counters.find("solver calls"); it != run.counters.end())
        solverCalls[run.run_name.function_name] = it->second.value;
      if (const auto it = run.counters.find("stopped"); it != run.counters.end())
        stopped[run.run_name.function_name] = it->second.value != 0;
    }
  }
  std::map<std::string, std::vector<double>> seconds;
  std::map<std::string, double> nodes;
  std::map<std::string, double> solverCalls;
  std::map<std::string, bool> stopped;
};

std::string Spread(const std::vector<double>& v) {
  std::string text;
  char buf[32];
  for (double s : v) {
    std::snprintf(buf, sizeof buf, "%s%.4g", text.empty() ? "" : " ", s);
    text += buf;
  }
  return text;
}

double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void PrintRatios(const Collector& c, const std::vector<Workload>& workloads,
                 const std::vector<Workload>& firstOnly) {
  auto find = [&](const std::string& name) -> const std::vector<double>* {
    const auto it = c.seconds.find(name);
    return it == c.seconds.end() || it->second.empty() ? nullptr : &it->second;
  };
  auto nodes = [&](const std::string& name) {
    const auto it = c.nodes.find(name);
    if (it != c.nodes.end()) std::printf(" (%.0f nodes", it->second);
    if (const auto calls = c.solverCalls.find(name); calls != c.solverCalls.end() && calls->second)
      std::printf(", %.0f solver calls", calls->second);
    if (const auto gaveUp = c.stopped.find(name); gaveUp != c.stopped.end() && gaveUp->second)
      std::printf(", stopped at the deadline");
    if (it != c.nodes.end()) std::printf(")");
  };
  std::printf("\nBest of the repetitions, seconds (every repetition in brackets):\n");
  for (const char* what : {"Generate", "Search", "First"}) {
    for (const Workload& w : what[0] == 'F' ? firstOnly : workloads) {
      const std::string stem = std::string(what) + "/" + w.name + "/";
      const auto* base = find(stem + "baseline");
      const auto* fast = find(stem + "fast");
      if (!fast) continue;
      std::printf("%-9s %s  fast %.6g [%s]", what, w.name.c_str(), Best(*fast),
                  Spread(*fast).c_str());
      nodes(stem + "fast");
      if (const auto* counted = find(stem + "counted")) {
        std::printf("  counted %.6g [%s]  counted/fast %.3fx", Best(*counted),
                    Spread(*counted).c_str(), Best(*counted) / Best(*fast));
      }
      if (base) {
        std::printf("  baseline %.6g [%s]", Best(*base), Spread(*base).c_str());
        nodes(stem + "baseline");
        std::printf("  baseline/fast %.1fx", Best(*base) / Best(*fast));
      }
      if (const auto* solver = find(stem + "solver")) {
        std::printf("  with the solver %.6g [%s]", Best(*solver), Spread(*solver).c_str());
        nodes(stem + "solver");
        std::printf("  fast/with the solver %.2fx", Best(*fast) / Best(*solver));
      }
      std::printf("\n");
    }
  }
  for (const auto& [name, seconds] : c.seconds) {
    if (name.rfind("Order/", 0) == 0 || name.rfind("Filter/", 0) == 0 ||
        name.rfind("Diagnose/", 0) == 0) {
      std::printf("%-18s %.6g [%s]\n", name.c_str(), Best(seconds), Spread(seconds).c_str());
    }
  }
  for (const Workload& w : workloads) {
    const auto* fast = find("Generate/" + w.name + "/fast");
    const auto* floor = find("DiskFloor/" + w.name);
    if (fast && floor) {
      std::printf("DiskFloor %s  %.6g [%s]  fast/floor %.2fx\n", w.name.c_str(), Best(*floor),
                  Spread(*floor).c_str(), Best(*fast) / Best(*floor));
    }
  }
}

}  // namespace
}  // namespace dorvena::bench

int main(int argc, char** argv) {
  using namespace dorvena::bench;
  std::vector<char*> args;
  std::string dir;
  bool warmUp = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--dir=", 0) == 0) {
      dir = arg.substr(6);
    } else if (arg == "--warm-up") {
      warmUp = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (dir.empty() && std::getenv("DORVENA_BENCH_DIR")) dir = std::getenv("DORVENA_BENCH_DIR");
  bool ownDir = false;
  if (dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "dorvena-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      return 1;
    }
    dir = pattern;
    ownDir = true;
  }
  outputFolder = dir;

  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

  // Kept alive for the whole run: the benchmarks hold references.
  static const std::vector<Workload> kWorkloads = AllWorkloads();
  for (const Workload& w : kWorkloads) {
    // The big runs take seconds; one iteration each says enough.
    const bool big = w.name == "W1" || w.name == "W2" || w.name == "W3";
    const bool baseline = HasBaseline(w);
    auto once = [big](benchmark::internal::Benchmark* b) {
      b->Unit(benchmark::kMillisecond)->UseRealTime();
      if (big) b->Iterations(1);
    };
    static const dorvena::reference::ReferenceEngine kReference;
    if (baseline) {
      once(benchmark::RegisterBenchmark(("Generate/" + w.name + "/baseline").c_str(), TimeGenerate,
                                        w, &kReference, std::string("baseline")));
    }
    once(benchmark::RegisterBenchmark(("Generate/" + w.name + "/fast").c_str(), TimeGenerate, w,
                                      nullptr, std::string("fast")));
    if (w.name == "W1") {
      once(benchmark::RegisterBenchmark(("Generate/" + w.name + "/counted").c_str(), TimeGenerate,
                                        w, nullptr, std::string("counted")));
      once(benchmark::RegisterBenchmark(("DiskFloor/" + w.name).c_str(), TimeDisk, w));
    }
    if (baseline) {
      once(benchmark::RegisterBenchmark(("Search/" + w.name + "/baseline").c_str(), TimeSearch, w,
                                        &BaselineSearch));
    }
    auto* fastSearch = benchmark::RegisterBenchmark(("Search/" + w.name + "/fast").c_str(),
                                                    TimeSearch, w, &FastSearch);
    fastSearch->UseRealTime()->Unit(big ? benchmark::kMillisecond : benchmark::kMicrosecond);
  }

  for (const Workload& w : kWorkloads) {
    if (w.name == "W1") {
      const std::pair<const char*, dorvena::ScheduleOrder> orders[] = {
          {"gap", dorvena::ScheduleOrder::WidestGap},
          {"span", dorvena::ScheduleOrder::ShortestSpan},
          {"retake", dorvena::ScheduleOrder::MostRetakes},
          {"crowd", dorvena::ScheduleOrder::LeastCrowded}};
      for (const auto& [name, order] : orders) {
        benchmark::RegisterBenchmark(("Order/" + w.name + "/" + name).c_str(), TimeOrder, w, order)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
      for (const auto& [name, fixes] : {std::pair{"one", 1}, std::pair{"two", 2}}) {
        benchmark::RegisterBenchmark(("Filter/" + w.name + "/" + name).c_str(), TimeFilter, w,
                                     fixes)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
    if (w.name == "W3") {
      benchmark::RegisterBenchmark(("Diagnose/" + w.name).c_str(), TimeDiagnose, w)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }

  static const std::vector<Workload> kFirstOnly = [] {
    std::vector<Workload> all = FirstScheduleWorkloads();
    for (Workload& w : DenseWorkloads()) all.push_back(std::move(w));
    return all;
  }();
  for (const Workload& w : kFirstOnly) {
    benchmark::RegisterBenchmark(("First/" + w.name + "/fast").c_str(), TimeFirstSchedule, w,
                                 FirstBy::Fast)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // The dense plans with the solver asked as well, the search without it their baseline.
    if (w.name.rfind("W9", 0) == 0) {
      benchmark::RegisterBenchmark(("First/" + w.name + "/solver").c_str(), TimeFirstSchedule, w,
                                   FirstBy::Solver)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
    if (HasFirstScheduleBaseline(w)) {
      benchmark::RegisterBenchmark(("First/" + w.name + "/baseline").c_str(), TimeFirstSchedule, w,
                                   FirstBy::Baseline)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
    }
  }

  if (warmUp) WarmUp();
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  PrintRatios(collector, kWorkloads, kFirstOnly);
  benchmark::Shutdown();
  if (ownDir) fs::remove_all(dir);
  return 0;
}

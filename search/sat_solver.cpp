#include "search/sat_solver.h"

#include <algorithm>
#include <cadical.hpp>
#include <exception>

namespace dorvena {

namespace {

// The stop and the deadline as the solver asks for them, between its conflicts and decisions:
// the flag is set from another thread, hence an atomic read.
class StopTerminator final : public CaDiCaL::Terminator {
 public:
  StopTerminator(const std::atomic<bool>* stop,
                 std::optional<std::chrono::steady_clock::time_point> deadline)
      : stop_(stop), deadline_(deadline) {}
  bool terminate() override {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) return true;
    // The clock costs more than the flag: looked at every few hundred asks, well within a
    // millisecond of solving.
    if (deadline_ && --countdown_ <= 0) {
      countdown_ = kAsksPerClockLook;
      return std::chrono::steady_clock::now() >= *deadline_;
    }
    return false;
  }

 private:
  static constexpr int kAsksPerClockLook = 256;
  const std::atomic<bool>* stop_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  int countdown_ = kAsksPerClockLook;
};

// Measured with the allocator's own count on the benchmark's dense plans: about 110 bytes a
// clause, watches and arena included, and about 130 a variable.
constexpr std::size_t kBytesPerClause = 128;
constexpr std::size_t kBytesPerVariable = 160;

}  // namespace

struct SatSolver::Impl {
  Impl(const std::atomic<bool>* stop, std::optional<std::chrono::steady_clock::time_point> deadline)
      : terminator(stop, deadline) {
    // Its notes on stdout would land among a command's output.
    solver.set("quiet", 1);
    solver.connect_terminator(&terminator);
  }
  ~Impl() { solver.disconnect_terminator(); }
  StopTerminator terminator;
  CaDiCaL::Solver solver;
};

SatSolver::SatSolver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SatSolver::~SatSolver() = default;

std::unique_ptr<SatSolver> SatSolver::Create(
    const std::atomic<bool>* stop,
    std::optional<std::chrono::steady_clock::time_point> deadline) noexcept {
  try {
    return std::unique_ptr<SatSolver>(new SatSolver(std::make_unique<Impl>(stop, deadline)));
  } catch (const std::exception&) {
    return nullptr;
  }
}

void SatSolver::AddClause(std::span<const int> literals) {
  for (const int literal : literals) impl_->solver.add(literal);
  impl_->solver.add(0);
}

SatSolver::Answer SatSolver::Solve(std::span<const int> assumptions, std::int64_t conflicts) {
  CaDiCaL::Solver& solver = impl_->solver;
  for (const int literal : assumptions) solver.assume(literal);
  solver.limit("conflicts", static_cast<int>(std::min<std::int64_t>(conflicts, 1 << 30)));
  switch (solver.solve()) {
    case 10:
      return Answer::Satisfiable;
    case 20:
      return Answer::Unsatisfiable;
    default:
      return Answer::Unknown;
  }
}

bool SatSolver::Failed(int literal) { return impl_->solver.failed(literal); }

bool SatSolver::Holds(int literal) { return impl_->solver.val(literal) > 0; }

std::size_t SatSolver::bytes() const {
  CaDiCaL::Solver& solver = impl_->solver;
  return kBytesPerVariable * static_cast<std::size_t>(solver.vars()) +
         kBytesPerClause * static_cast<std::size_t>(solver.irredundant() + solver.redundant());
}

}  // namespace dorvena

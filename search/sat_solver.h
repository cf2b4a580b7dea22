#pragma once

// A CDCL solver (CaDiCaL) behind a small interface, so that only
// sat_solver.cpp sees its header. It keeps what it learns across calls.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace dorvena {

class SatSolver {
 public:
  enum class Answer : std::uint8_t { Satisfiable, Unsatisfiable, Unknown };

  // Null when no solver can be had (out of memory, say). A call answers Unknown once the stop
  // holds true or the deadline has passed.
  static std::unique_ptr<SatSolver> Create(
      const std::atomic<bool>* stop,
      std::optional<std::chrono::steady_clock::time_point> deadline) noexcept;
  SatSolver(const SatSolver&) = delete;
  SatSolver& operator=(const SatSolver&) = delete;
  ~SatSolver();

  // Literals are non-zero variables, negative for "not". May throw std::bad_alloc.
  void AddClause(std::span<const int> literals);
  // Whether the clauses hold with these literals true, within about this many conflicts.
  Answer Solve(std::span<const int> assumptions, std::int64_t conflicts);
  // After Unsatisfiable: whether this assumption is among those the answer rests on.
  bool Failed(int literal);
  // After Satisfiable: whether the literal holds in the model found.
  bool Holds(int literal);
  // What it holds, estimated from its variables and clauses.
  std::size_t bytes() const;

 private:
  struct Impl;
  explicit SatSolver(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dorvena

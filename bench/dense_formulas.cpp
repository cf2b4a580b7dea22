// dorvena_dense_formulas FOLDER: each W9 plan three ways, for timing whole processes side by
// side: NAME.txt, the plan file in the date format of the locale it runs in; NAME.cnf, the
// clauses the search's solver is given (DIMACS); NAME.aspif, the same as a ground answer set
// program (a date chosen per subject, no two too close). Both ask only whether a schedule exists;
// a subject's dates are its candidates, the later-listed subject's days apart, as the list-order
// rule has it.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "planfile/planfile.h"
#include "platform/locale/locale_settings.h"
#include "reference/workloads.h"
#include "search/search.h"

namespace {

using dorvena::bench::Workload;

// The variable of subject k's candidate j, counted from 1 over all subjects.
struct Variables {
  explicit Variables(const Workload& w) : n(static_cast<int>(w.names.size())) {
    int next = 1;
    for (int k = 1; k <= n; ++k) {
      first.push_back(next);
      next += w.plan.candidateCount(k);
    }
    count = next - 1;
  }
  int Of(int k, int j) const { return first[k - 1] + j - 1; }
  int n;
  int count = 0;
  std::vector<int> first;
};

// Each pair of candidates too close together, as (variable, variable).
std::vector<std::pair<int, int>> TooClose(const Workload& w, const Variables& v) {
  std::vector<std::pair<int, int>> pairs;
  for (int m = 2; m <= v.n; ++m) {
    for (int k = 1; k < m; ++k) {
      for (int j = 1; j <= w.plan.candidateCount(m); ++j) {
        for (int i = 1; i <= w.plan.candidateCount(k); ++i) {
          if (!dorvena::Compatible(w.plan.candidateDate(m, j), w.plan.prepDays(m),
                                   w.plan.candidateDate(k, i), w.plan.prepDays(k),
                                   dorvena::PrepDaysRule::ListOrder))
            pairs.emplace_back(v.Of(k, i), v.Of(m, j));
        }
      }
    }
  }
  return pairs;
}

void WriteCnf(const std::string& path, const Workload& w) {
  const Variables v(w);
  const auto pairs = TooClose(w, v);
  std::ofstream out(path);
  out << "p cnf " << v.count << ' ' << v.n + pairs.size() << '\n';
  for (int k = 1; k <= v.n; ++k) {
    for (int j = 1; j <= w.plan.candidateCount(k); ++j) out << v.Of(k, j) << ' ';
    out << "0\n";
  }
  for (const auto& [a, b] : pairs) out << -a << ' ' << -b << " 0\n";
}

// aspif: a choice of any dates per subject, at least one and at most one of them, and no pair too
// close.
void WriteAspif(const std::string& path, const Workload& w) {
  const Variables v(w);
  std::ofstream out(path);
  out << "asp 1 0 0\n";
  for (int k = 1; k <= v.n; ++k) {
    const int c = w.plan.candidateCount(k);
    out << "1 1 " << c;
    for (int j = 1; j <= c; ++j) out << ' ' << v.Of(k, j);
    out << " 0 0\n";
    out << "1 0 0 0 " << c;
    for (int j = 1; j <= c; ++j) out << ' ' << -v.Of(k, j);
    out << '\n';
    for (int j = 1; j <= c; ++j) {
      for (int i = j + 1; i <= c; ++i) out << "1 0 0 0 2 " << v.Of(k, j) << ' ' << v.Of(k, i) << '\n';
    }
  }
  for (const auto& [a, b] : TooClose(w, v)) out << "1 0 0 0 2 " << a << ' ' << b << '\n';
  out << "0\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dorvena_dense_formulas FOLDER\n");
    return 2;
  }
  try {
    const dorvena::FormatSettings settings = dorvena::SystemFormatSettings();
    for (const Workload& w : dorvena::bench::DenseWorkloads()) {
      const std::string stem = std::string(argv[1]) + "/" + w.name;
      dorvena::WritePlanFile(stem + ".txt", w.plan, w.names, settings);
      WriteCnf(stem + ".cnf", w);
      WriteAspif(stem + ".aspif", w);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

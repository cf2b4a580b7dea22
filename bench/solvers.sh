#!/usr/bin/env bash
# Times as whole processes, on each W9 plan, dorvena-generate --explain beside
# CaDiCaL on the plan's clauses and clasp on its ground answer set program
# (both from Debian, installed here), each cut off after LIMIT seconds
# (default 20). --explain runs the search up to its first schedule, which
# settles that the plan has one, or to its end, after which it works out what
# blocks the plan: on a plan without a schedule it does more than the solvers.
#
#   bench/solvers.sh [FOLDER]
#
# The plans and formulas go to FOLDER (default: a fresh folder in the temp
# directory, removed afterwards). BUILD_DIR picks the build folder (default
# build-bench).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
limit="${LIMIT:-20}"

"$root/scripts/install-deps" cadical clasp

own_dir=""
if [[ $# -gt 0 ]]; then
  dir="$1"
  mkdir -p "$dir"
else
  dir="$(mktemp -d "${TMPDIR:-/tmp}/dorvena-solvers-XXXXXX")"
  own_dir="$dir"
fi
cleanup() {
  [[ -n "$own_dir" ]] && rm -rf "$own_dir"
  return 0
}
trap cleanup EXIT

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVENA_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target dorvena_dense_formulas dorvena-generate -j "$(nproc)" >/dev/null
LC_ALL=C "$build/bench/dorvena_dense_formulas" "$dir"

# Seconds and exit status of one process, or "-" past the limit.
run() {
  local start end status=0
  start=$(date +%s.%N)
  timeout "$limit" "$@" >/dev/null 2>&1 || status=$?
  end=$(date +%s.%N)
  if [[ $status -eq 124 ]]; then
    printf '%8s %-4s' ">$limit" "-"
  else
    printf '%8.3f %-4s' "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$status"
  fi
}

echo "== whole processes, seconds and exit status (generate: 0 a schedule, 1 none;"
echo "   solvers: 10 satisfiable, 20 unsatisfiable)"
printf '%-10s %13s %13s %13s\n' plan dorvena cadical clasp
for n in 20 25 30 40; do
  for seed in $(seq 10); do
    w="W9-$n-$seed"
    printf '%-10s ' "$w"
    run env LC_ALL=C "$build/app/dorvena-generate" --explain "$dir/$w.txt"
    run cadical -q "$dir/$w.cnf"
    run clasp "$dir/$w.aspif"
    echo
  done
done

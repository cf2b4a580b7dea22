#!/usr/bin/env bash
# Builds the benchmark and the command-line generator when needed, runs the
# benchmark (every workload against the baseline, W1 against the disk) with two
# repetitions, then times dorvena-generate as a whole process on each workload,
# twice.
#
#   bench/run.sh [FOLDER] [benchmark flags]
#
# Output files go to FOLDER (default: a fresh folder in the temp directory) and
# are removed afterwards. BUILD_DIR picks the build folder (default build-bench).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"

own_dir=""
if [[ $# -gt 0 && "$1" != -* ]]; then
  dir="$1"
  shift
  mkdir -p "$dir"
else
  dir="$(mktemp -d "${TMPDIR:-/tmp}/dorvena-bench-XXXXXX")"
  own_dir="$dir"
fi
cleanup() {
  rm -f "$dir"/W?.txt "$dir"/W?-out.txt
  [[ -n "$own_dir" ]] && rm -rf "$own_dir"
  return 0
}
trap cleanup EXIT

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVENA_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target dorvena_bench dorvena_workload_plans dorvena-generate -j "$(nproc)" >/dev/null

echo "== Google Benchmark, output in $dir"
"$build/bench/dorvena_bench" --dir="$dir" --warm-up --benchmark_repetitions=2 "$@"

echo
echo "== dorvena-generate as a whole process (C locale, m/d/yy dates), twice each"
"$build/bench/dorvena_workload_plans" "$dir"
for w in W1 W2 W3 W4; do
  for run in 1 2; do
    rm -f "$dir/$w-out.txt"
    start=$(date +%s.%N)
    message=$(LC_ALL=C "$build/app/dorvena-generate" "$dir/$w.txt" "$dir/$w-out.txt")
    end=$(date +%s.%N)
    bytes=$(stat -c %s "$dir/$w-out.txt")
    printf '%s run %d: %.3f s, %s bytes, "%s"\n' "$w" "$run" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" \
      "$bytes" "$message"
  done
  rm -f "$dir/$w-out.txt"
done

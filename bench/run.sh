#!/usr/bin/env bash
# Builds the benchmark and the command-line generator when needed, runs the
# benchmark (every workload against the baseline, W1 against the disk) with two
# repetitions, then times dorvena-generate as a whole process on each workload,
# twice, and on W1 in the hu_HU date format (yyyy. MM. dd.) side by side with
# writing as many bytes in 8 MiB writes, ROUNDS times (default 5), and on W1
# in the C locale to /dev/null beside a plain enumerator of the same lines.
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
  rm -f "$dir"/W*.txt "$dir"/floor.txt
  rm -rf "$dir/hu"
  [[ -n "$own_dir" ]] && rm -rf "$own_dir"
  return 0
}
trap cleanup EXIT

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVENA_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target dorvena_bench dorvena_workload_plans dorvena_disk_floor \
  dorvena_output_floor dorvena-generate -j "$(nproc)" >/dev/null

echo "== Google Benchmark, output in $dir"
"$build/bench/dorvena_bench" --dir="$dir" --warm-up --benchmark_repetitions=2 "$@"

echo
echo "== dorvena-generate as a whole process (C locale, m/d/yy dates), twice each"
"$build/bench/dorvena_workload_plans" "$dir"
for w in W1 W2 W3 W4 W5-15 W5-20 W6-16 W6-20 W7-16 W7-20; do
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

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
rounds="${ROUNDS:-5}"
echo
echo "== dorvena-generate on W1 in hu_HU against the disk floor, $rounds rounds side by side"
mkdir -p "$dir/hu"
LC_ALL=hu_HU.UTF-8 "$build/bench/dorvena_workload_plans" "$dir/hu"
rm -f "$dir/hu/W1-out.txt"
LC_ALL=hu_HU.UTF-8 "$build/app/dorvena-generate" "$dir/hu/W1.txt" "$dir/hu/W1-out.txt" >/dev/null
bytes=$(stat -c %s "$dir/hu/W1-out.txt")
rm -f "$dir/hu/W1-out.txt"
sync
best_floor="" best_whole=""
for run in $(seq "$rounds"); do
  floor=$("$build/bench/dorvena_disk_floor" "$dir/floor.txt" "$bytes")
  rm -f "$dir/floor.txt"
  sync
  start=$(date +%s.%N)
  LC_ALL=hu_HU.UTF-8 "$build/app/dorvena-generate" "$dir/hu/W1.txt" "$dir/hu/W1-out.txt" >/dev/null
  end=$(date +%s.%N)
  whole=$(seconds "$start" "$end")
  rm -f "$dir/hu/W1-out.txt"
  sync
  printf 'round %d: floor %.3f s, whole process %.3f s, %.2fx\n' "$run" "$floor" "$whole" \
    "$(awk -v a="$whole" -v b="$floor" 'BEGIN { print a / b }')"
  best_floor=$(awk -v a="$floor" -v b="${best_floor:-$floor}" 'BEGIN { print (a < b ? a : b) }')
  best_whole=$(awk -v a="$whole" -v b="${best_whole:-$whole}" 'BEGIN { print (a < b ? a : b) }')
done
printf 'W1 hu_HU, %s bytes: best whole process %.3f s / best floor %.3f s = %.2fx\n' "$bytes" \
  "$best_whole" "$best_floor" "$(awk -v a="$best_whole" -v b="$best_floor" 'BEGIN { print a / b }')"

echo
echo "== dorvena-generate on W1 to /dev/null against a plain enumerator of its lines, $rounds rounds"
best_floor="" best_whole=""
for run in $(seq "$rounds"); do
  start=$(date +%s.%N)
  "$build/bench/dorvena_output_floor" "$dir/W1.txt" /dev/null >/dev/null
  end=$(date +%s.%N)
  floor=$(seconds "$start" "$end")
  start=$(date +%s.%N)
  LC_ALL=C "$build/app/dorvena-generate" "$dir/W1.txt" /dev/null >/dev/null
  end=$(date +%s.%N)
  whole=$(seconds "$start" "$end")
  printf 'round %d: enumerator %.3f s, whole process %.3f s, %.2fx\n' "$run" "$floor" "$whole" \
    "$(awk -v a="$whole" -v b="$floor" 'BEGIN { print a / b }')"
  best_floor=$(awk -v a="$floor" -v b="${best_floor:-$floor}" 'BEGIN { print (a < b ? a : b) }')
  best_whole=$(awk -v a="$whole" -v b="${best_whole:-$whole}" 'BEGIN { print (a < b ? a : b) }')
done
printf 'W1 to /dev/null: best whole process %.3f s / best enumerator %.3f s = %.2fx\n' \
  "$best_whole" "$best_floor" "$(awk -v a="$best_whole" -v b="$best_floor" 'BEGIN { print a / b }')"

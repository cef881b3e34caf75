#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while: tests/fuzz/run_fuzz.sh BUILD SECONDS
#
# Each target runs SECONDS on its corpus, several at once (GYRO_FUZZ_JOBS, else GYRO_JOBS,
# else every core; "all" runs every target at once), and one line per target then tells its
# executions, its coverage (edges, and libFuzzer's finer features) and what it found. A crash, sanitizer report, round-trip mismatch, timeout
# or out-of-memory stops that target; its input is kept and shown. The status is 1 when any
# target found something.
#
# The corpus lives outside the source tree and is kept between runs:
# GYRO_FUZZ_CORPUS, default ${XDG_CACHE_HOME:-$HOME/.cache}/gyro-fuzz, holding
#   corpus/TARGET     the inputs libFuzzer found worth keeping (grows from run to run)
#   seeds/TARGET      the seeds of make_corpus.sh, made afresh for each run
#   findings/TARGET   the inputs that broke something (crash-..., timeout-..., oom-...)
#   logs/TARGET.log   the last run's output
# GYRO_FUZZ_TARGETS names the targets to run (default: all).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-180}
jobs=${GYRO_FUZZ_JOBS:-${GYRO_JOBS:-$(nproc)}}
root=${GYRO_FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/gyro-fuzz}

# Inputs longer than this are cut: screens need room for 640 x 480 pixels, tables for a
# header and some records; the text readers' faults show in a few kilobytes.
max_len() {
  case $1 in
    screen_file_fuzz) echo 400000 ;;
    dbf_header_fuzz | csv_table_fuzz | help_file_fuzz | swap_file_fuzz) echo 65536 ;;
    *) echo 16384 ;;
  esac
}

targets=()
for bin in "$build"/bin/*_fuzz; do
  name=$(basename "$bin")
  if [ -n "${GYRO_FUZZ_TARGETS:-}" ] && [[ " $GYRO_FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  targets+=("$name")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "run_fuzz: no fuzz targets in $build/bin" >&2
  exit 2
fi
[ "$jobs" = all ] && jobs=${#targets[@]}

mkdir -p "$root/logs"
"$here/make_corpus.sh" "$build" "$root/seeds"
start_mark="$root/logs/.started"
touch "$start_mark"
sleep 1   # findings of this run are newer than the mark

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, $jobs at once; corpus in $root"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

run_one() {
  local name=$1
  mkdir -p "$root/corpus/$name" "$root/seeds/$name" "$root/findings/$name"
  local status=0
  timeout --kill-after=10 $((seconds + 120)) "$build/bin/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len="$(max_len "$name")" \
    -print_final_stats=1 -artifact_prefix="$root/findings/$name/" \
    "$root/corpus/$name" "$root/seeds/$name" >"$root/logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$root/logs/$name.status"
}

running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
wait || true

failed=0
printf '%-28s %12s %8s %8s  %s\n' target executions edges features findings
for name in "${targets[@]}"; do
  log="$root/logs/$name.log"
  status=$(cat "$root/logs/$name.status" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [ -n "$execs" ] || execs=$( (grep -o '^#[0-9]*' "$log" || true) | tail -n 1 | tr -d '#')
  edges=$( (grep -o 'cov: [0-9]*' "$log" || true) | tail -n 1 | cut -d' ' -f2)
  features=$( (grep -o 'ft: [0-9]*' "$log" || true) | tail -n 1 | cut -d' ' -f2)
  mapfile -t found < <(find "$root/findings/$name" -type f -newer "$start_mark" | sort)
  summary=none
  if [ ${#found[@]} -gt 0 ]; then
    summary="${#found[@]} input(s)"
  elif [ "$status" != 0 ]; then
    summary="ended with status $status"
  fi
  printf '%-28s %12s %8s %8s  %s\n' "$name" "${execs:-?}" "${edges:-?}" "${features:-?}" "$summary"
  if [ ${#found[@]} -gt 0 ] || [ "$status" != 0 ]; then
    failed=1
  fi
done

# What broke, target by target: the report and the input that caused it.
for name in "${targets[@]}"; do
  log="$root/logs/$name.log"
  status=$(cat "$root/logs/$name.status" 2>/dev/null || echo 1)
  mapfile -t found < <(find "$root/findings/$name" -type f -newer "$start_mark" | sort)
  [ ${#found[@]} -gt 0 ] || [ "$status" != 0 ] || continue
  echo
  echo "== $name (log: $log)"
  grep -n -m 1 -A 40 -E '==[0-9]+==ERROR|runtime error|round trip:|ALARM: working|out-of-memory|ERROR: libFuzzer|deadly signal|: [a-z ]+: .*abort' "$log" \
    | head -n 60 || tail -n 30 "$log"
  for file in "${found[@]}"; do
    echo "-- input $file ($(stat -c %s "$file") bytes):"
    od -A d -t x1z -v "$file" | head -n 32
  done
done
exit "$failed"

#!/usr/bin/env bash
# A short run of every benchmark program of a build, for CI: each benchmark once
# (one iteration where it fixes none), at its first and smallest size, and each
# program under a time limit, so a benchmark that never ends fails the run
# instead of holding it.
#   bench-smoke.sh <build folder> [seconds per program]
set -euo pipefail
build=${1:?build folder}
limit=${2:-300}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
status=0
for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  # The first registered size of each benchmark: the smallest.
  names=$("$b" --benchmark_list_tests=true | awk -F/ '!seen[$1]++' | sed 's/[][().*+?^$|\\]/\\&/g')
  filter="^($(echo "$names" | paste -sd'|'))\$"
  start=$SECONDS
  if timeout --kill-after=10 "$limit" "$b" --benchmark_min_time=0 --benchmark_filter="$filter"; then
    echo "== $(basename "$b") took $((SECONDS - start)) s"
  else
    code=$?
    [ "$code" = 124 ] && echo "== $(basename "$b") did not end within $limit s" >&2 \
      || echo "== $(basename "$b") failed ($code)" >&2
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build for a set time each, starting from
# its seed corpus in fuzz/corpus/<name>. New inputs the fuzzer keeps go to the
# build folder, never into the repository; an input that breaks a reader is saved
# under <build>/findings/<name>/ and fails the run (put it in
# fuzz/regressions/<name>/ once the reader is mended).
# Usage: run-fuzzers.sh <fuzz build folder> <seconds per program>
set -euo pipefail
build="$1"
seconds="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0
for program in "$build"/fuzz/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name="${program##*/fuzz_}"
  work="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  echo "fuzz: $name for ${seconds}s"
  # -timeout: an input taking this long counts as a hang; -rss_limit_mb: as a
  # memory blow-up. Leak reports stay on.
  if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/" \
       "$work" "$root/fuzz/corpus/$name" >"$build/fuzz-$name.log" 2>&1; then
    echo "fuzz: $name broke a rule; the input is in $findings, the report:" >&2
    tail -n 60 "$build/fuzz-$name.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units" "$build/fuzz-$name.log" || true
  fi
done
exit $status

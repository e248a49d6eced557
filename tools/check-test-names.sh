#!/usr/bin/env bash
# Every test of a build folder keeps its name from build to build, so `ctest -R`,
# `--rerun-failed` and ctest's timing history follow it: letters, digits, "_", "/"
# and "." only, never GoogleTest's print of a parameter (its bytes, addresses).
# Usage: check-test-names.sh <ctest> <build folder>
set -euo pipefail
names=$("$1" --test-dir "$2" -N | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -z "$names" ]; then
    echo "no tests listed in $2"
    exit 1
fi
if unstable=$(grep -vE '^[A-Za-z0-9_./]+$' <<<"$names"); then
    echo "test names that are no stable name (give the suite a name generator):"
    echo "$unstable"
    exit 1
fi
echo "$(wc -l <<<"$names") test names, each stable"

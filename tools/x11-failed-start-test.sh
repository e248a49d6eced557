#!/usr/bin/env bash
# The X-server tests' own start, with window managers that fail: one that never
# manages the screen and one that ends at its start. Each must fail the start (as a
# fixture's start test and as a program run by hand, before any test runs), say
# which manager it was and what it printed, have tried it twice, and leave no X
# server behind.
# Usage: x11-failed-start-test.sh <an X-server test program>
set -uo pipefail
program=$1
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
mkdir "$base/bin"
cat >"$base/bin/openbox" <<'SH'
#!/usr/bin/env bash
echo "openbox here, never managing"
exec -a "$0" sleep 600
SH
cat >"$base/bin/icewm" <<'SH'
#!/bin/sh
echo "icewm: cannot open display: $DISPLAY" >&2
exit 1
SH
chmod +x "$base/bin/openbox" "$base/bin/icewm"
failures=0

# expect <what> <manager> <text it printed> <text of the reason> <command...>
expect() {
  local what=$1 manager=$2 printed=$3 reason=$4
  shift 4
  local out status
  out=$(PATH="$base/bin:$PATH" SW_X11_WM=$manager SW_X11_MANAGER_SECONDS=3 "$@" 2>&1)
  status=$?
  local wrong=""
  [ $status -ne 0 ] || wrong+=" it passed;"
  grep -q "^$manager did not start" <<<"$out" || wrong+=" no failure naming $manager;"
  [ "$(grep -c "$reason" <<<"$out")" -eq 2 ] || wrong+=" not two tries saying \"$reason\";"
  grep -q "$printed" <<<"$out" || wrong+=" not what $manager printed;"
  if grep -q '^\[ RUN' <<<"$out"; then wrong+=" tests ran;"; fi
  if [ -n "$wrong" ]; then
    echo "FAIL $what:$wrong"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $what"
  fi
}

expect "fixture start, manager never managing" openbox "openbox here, never managing" \
  "did not manage the screen" "$program" --x11-serve="$base/server"
expect "fixture start, manager ending at its start" icewm "cannot open display" \
  "ended at its start" "$program" --x11-serve="$base/server"
expect "run by hand, manager never managing" openbox "openbox here, never managing" \
  "did not manage the screen" "$program"
[ ! -e "$base/server" ] || { echo "FAIL a failed start left its server file"; failures=$((failures + 1)); }
# Every server and manager started here has ended (they are children of the
# program, or of its keeper, and end with it).
if leftovers=$(pgrep -f "$base/bin/"); then
  echo "FAIL managers left running: $leftovers"
  failures=$((failures + 1))
fi
exit $((failures > 0))

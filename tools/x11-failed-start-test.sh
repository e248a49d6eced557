#!/usr/bin/env bash
# The X-server tests' own start, with window managers that fail: one that never
# manages the screen and one that ends at its start. Each must fail the start (as a
# fixture's start test and as a program run by hand, before any test runs), say
# which manager it was and what it printed, have tried it twice (the second time on
# another display), tell what the X server showed each time, and leave no X server
# behind.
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
# A manager that first looks whether the display outlives its clients: a property
# one client set is still there once it left, each of three times (a server that
# resets when its last client leaves drops the clients connecting meanwhile, the
# manager among them). Then the real openbox.
mkdir "$base/kept"
cat >"$base/kept/openbox" <<SH
#!/bin/sh
for n in 1 2 3; do
  xprop -root -f SW_KEPT 8s -set SW_KEPT \$n
  xprop -root SW_KEPT | grep -q "\"\$n\"" || { echo "the X server reset when its last client left"; exit 1; }
done
exec $(command -v openbox) "\$@"
SH
chmod +x "$base/kept/openbox"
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
  local displays
  displays=$(grep "$reason" <<<"$out" | grep -o ' :[0-9]*' | sort -u | wc -l)
  [ "$displays" -eq 2 ] || wrong+=" the second try not on another display;"
  [ "$(grep -c "ms after Xvfb told :[0-9]*" <<<"$out")" -eq 2 ] ||
    wrong+=" not the time from Xvfb's answer to the manager's start;"
  [ "$(grep -c "then Xvfb .*/tmp/.X11-unix/X[0-9]* .*Xvfb printed" <<<"$out")" -eq 2 ] ||
    wrong+=" not what the X server showed;"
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
out=$(PATH="$base/kept:$PATH" SW_X11_WM=openbox "$program" --x11-serve="$base/kept/server" 2>&1)
if [ $? -eq 0 ]; then
  echo "ok   the display outlives its clients"
else
  echo "FAIL the display outlives its clients:"
  echo "$out" | sed 's/^/    /'
  failures=$((failures + 1))
fi
"$program" --x11-stop="$base/kept/server" >/dev/null
[ ! -e "$base/server" ] || { echo "FAIL a failed start left its server file"; failures=$((failures + 1)); }
# Every server and manager started here has ended (they are children of the
# program, or of its keeper, and end with it).
if leftovers=$(pgrep -f "$base/bin/"); then
  echo "FAIL managers left running: $leftovers"
  failures=$((failures + 1))
fi
exit $((failures > 0))

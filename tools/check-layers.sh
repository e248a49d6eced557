#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a higher layer, when folders
# include each other round a cycle (also within one layer), or when an include
# leaves src/. Every form counts: "dir/file.h", <dir/file.h> and relative paths
# ("../dir/file.h", "file.h" beside the including file). The layers, lowest first;
# folders of one line may include each other as long as no cycle forms. A folder
# missing from the list fails too, so that every new folder is given its place.
# With --tests it checks the test folders instead: each folder of tests/ holds the
# tests of the src/ folder of its name and may include headers of that folder's
# layer and those below it (of src/ or of the test folders); folders of shared
# test support, which have no layer, are not checked.
#   check-layers.sh [source folder]           (default: the src/ beside this script)
#   check-layers.sh --tests [tests folder]    (default: the tests/ beside this script)
set -euo pipefail
tests=0
if [ "${1:-}" = --tests ]; then
  tests=1
  shift
fi
root=$([ "$tests" = 1 ] && echo tests || echo src)
src=${1:-"$(dirname "$0")/../$root"}
layers="framework
science plist formats
settings
controls menubar_resources
guistate checks
oligolist
reference
calculators
editor
preferences
mainwindow
app"

cd "$src"
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
status=0
{
  echo "$layers" | awk '{ for (i = 1; i <= NF; i++) print "layer", $i, NR }'
  for dir in */; do echo "folder ${dir%/}"; done
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' . || true
} | awk -v edges="$edges" -v root="$root" -v tests="$tests" '
  # "a/b/../c/./d.h" -> "a/c/d.h"; a path that climbs out of src/ keeps its leading "..".
  function normal(path,   n, parts, out, k, i) {
    n = split(path, parts, "/"); k = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
      out[++k] = parts[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
  }
  $1 == "layer" { rank[$2] = $3; next }
  $1 == "folder" {
    if (!($2 in rank) && !tests) { print root "/" $2 ": no layer given (add it to tools/check-layers.sh)"; bad = 1 }
    next
  }
  {
    split($0, parts, ":")  # ./folder/file.h:line:#include "target" or <target>
    file = substr(parts[1], 3)
    line = parts[2]
    split(file, path, "/")
    from = path[1]
    text = $0
    sub(/^[^:]*:[^:]*:/, "", text)
    angled = text ~ /include[[:space:]]*</
    target = text
    sub(/^[^<"]*[<"]/, "", target); sub(/[>"].*$/, "", target)
    first = target; sub(/\/.*/, "", first)
    if (target ~ /^\.\.?\//) {
      dir = file; sub(/\/[^\/]*$/, "", dir)
      resolved = normal(dir "/" target)
    } else if (index(target, "/") && (first in rank)) {
      resolved = target              # from the include root, src/
    } else if (angled) {
      next                           # a system or library header
    } else {
      dir = file; sub(/\/[^\/]*$/, "", dir)
      resolved = normal(dir "/" target)  # beside the including file
    }
    if (resolved ~ /^\.\./) {
      print root "/" file ":" line ": includes " target ", outside " root "/"
      bad = 1
      next
    }
    to = resolved; sub(/\/.*/, "", to)
    if (to == from || !(from in rank) || !(to in rank)) next
    if (rank[to] > rank[from]) {
      print root "/" file ":" line ": " from " includes a header of the higher layer " to
      bad = 1
    }
    print from, to >> edges
  }
  END { exit bad }' || status=1

# Folders of one layer may include each other, but never round a cycle; tsort
# names the folders of a cycle it finds.
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
  echo "folders include each other round a cycle:"
  grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: /  /' | awk '!seen[$0]++'
  status=1
fi
rm -f "$edges.loop"
exit $status

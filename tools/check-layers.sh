#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a higher layer. The layers, lowest
# first; folders of one layer may include each other. A folder missing from the list
# fails too, so that every new folder is given its place.
#   check-layers.sh [source folder]   (default: the src/ beside this script)
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
layers="framework
science plist formats
settings
controls menubar_resources
guistate checks
mainwindow editor preferences calculators reference
app"

cd "$src"
{
  echo "$layers" | awk '{ for (i = 1; i <= NF; i++) print "layer", $i, NR }'
  for dir in */; do echo "folder ${dir%/}"; done
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' . || true
} | awk '
  $1 == "layer" { rank[$2] = $3; next }
  $1 == "folder" {
    if (!($2 in rank)) { print "src/" $2 ": no layer given (add it to tools/check-layers.sh)"; bad = 1 }
    next
  }
  {
    split($0, parts, ":")  # ./folder/file.h:line:#include "target/..."
    file = substr(parts[1], 3)
    split(file, path, "/")
    target = $0
    sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
    if ((path[1] in rank) && (target in rank) && rank[target] > rank[path[1]]) {
      print "src/" file ":" parts[2] ": " path[1] " includes a header of the higher layer " target
      bad = 1
    }
  }
  END { exit bad }'

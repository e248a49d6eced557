#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a higher layer, when folders
# include each other round a cycle (also within one layer), or when an include
# leaves src/. Every form counts: "dir/file.h", <dir/file.h> and relative paths
# ("../dir/file.h", "file.h" beside the including file). The layers, lowest first;
# folders of one line may include each other as long as no cycle forms. A folder
# missing from the list fails too, so that every new folder is given its place.
# It then reads the link lines of the CMakeLists.txt files (sw_library's DEPS,
# add_library, target_link_libraries, sw_bench) of src/ and of the bench/, fuzz/
# and tests/ folders beside it: each library links the libraries whose headers
# it includes, directly or through another header (a link may reach one through
# a library it links), links none whose headers it never reaches, and none of a
# higher layer. The fuzzers and the libraries of shared test support sit with the
# file formats: they reach no header above them.
# With --tests it checks the test folders instead: each folder of tests/ holds the
# tests of the src/ folder of its name and may include headers of that folder's
# layer and those below it (of src/ or of the test folders); the shared test
# support (tests/support) may include the layers up to the file formats.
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

# Both awk programs below start with it: "a/b/../c/./d.h" -> "a/c/d.h"; a path that
# climbs out of the root keeps its leading "..".
normal='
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
  }'
# Both start by reading the layers' ranks: rank[folder], and top, the highest.
ranks='
  function readRanks(   n, lines, i, m, names, j) {
    n = split(ENVIRON["LAYERS"], lines, "\n")
    for (i = 1; i <= n; i++) {
      m = split(lines[i], names, " ")
      for (j = 1; j <= m; j++) rank[names[j]] = i
    }
    top = n
  }'

cd "$src"
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
status=0
export LAYERS=$layers
{
  for dir in */; do echo "folder ${dir%/}"; done
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' . || true
} | awk -v edges="$edges" -v root="$root" -v tests="$tests" "$normal$ranks"'
  BEGIN { readRanks() }
  # Shared test support, which the tests of every layer include, may itself
  # include no layer above the formats.
  tests && !("formats" in supportLimit) && ("formats" in rank) { supportLimit["formats"] = rank["formats"] }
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
    if (tests && from == "support" && to != from && (to in rank)) {
      if (rank[to] > supportLimit["formats"]) {
        print root "/" file ":" line ": the shared test support includes a header of the higher layer " to
        bad = 1
      }
      next
    }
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
[ "$tests" = 1 ] && exit $status

# ---- Link lines ----------------------------------------------------------
# Reads, from the folder above src/: every source file of src/, bench/, fuzz/,
# tests/ and tools/, their includes, and every CMake call of the CMakeLists.txt
# files there and beside them (the top-level one first, as CMake reads it), with
# the variables that set() and list(APPEND) give expanded in each call.
cd ..
dirs=$(for d in src bench fuzz tests tools; do if [ -d "$d" ]; then echo "$d"; fi; done)
lists=$( ([ -f CMakeLists.txt ] && echo CMakeLists.txt) || true; find $dirs -name CMakeLists.txt)
{
  find $dirs -type f \( -name '*.h' -o -name '*.cpp' \) -printf 'file %p\n'
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' $dirs \
    --include='*.h' --include='*.cpp' || true
} | awk "$normal$ranks"'
  BEGIN { readRanks() }
  function dirOf(path) { if (path !~ /\//) return ""; sub(/\/[^\/]*$/, "", path); return path }
  function join(dir, name) { return dir == "" ? name : dir "/" name }
  # The file an include names, or "" for a system or library header.
  function resolve(from, target,   dir) {
    dir = dirOf(from)
    if (target ~ /^\.\.?\//) return normal(dir "/" target)
    if ((dir "/" target) in exists) return dir "/" target
    if (("src/" target) in exists) return "src/" target
    if (from ~ /^tests\// && ("tests/" target) in exists) return "tests/" target
    return ""
  }
  # The src/ folder a file lies in, "" for none.
  function folderOf(path,   p) {
    if (path !~ /^src\//) return ""
    split(path, p, "/"); return p[2]
  }
  # A target becomes a unit: a src/ folder (all its libraries are one), or a
  # library or program of another folder made of the files it names.
  function addUnit(target, unit, list) {
    unitOf[target] = unit; cmakeOf[unit] = list
  }
  # ${name} replaced by the values set for it so far; an unknown one stays.
  function expand(text,   out, name) {
    out = ""
    while (match(text, /\$\{[A-Za-z0-9_]+\}/)) {
      name = substr(text, RSTART + 2, RLENGTH - 3)
      out = out substr(text, 1, RSTART - 1) (name in vars ? vars[name] : "$(" name ")")
      text = substr(text, RSTART + RLENGTH)
    }
    return out text
  }
  # One CMake call of `list`, on one line.
  function cmakeCall(list, call,   dir, name, args, n, a, k, i, folder, target, unit, deps, from) {
    dir = dirOf(list)
    sub(/^[[:space:]]+/, "", call)
    if (call !~ /^[A-Za-z_]+[[:space:]]*\(/) return
    name = call; sub(/[[:space:]]*\(.*/, "", name)
    args = call; sub(/^[^(]*\(/, "", args); sub(/\)[[:space:]]*$/, "", args)
    gsub(/"/, "", args)
    args = expand(args)
    n = split(args, a, /[[:space:]]+/)
    k = 0; for (i = 1; i <= n; i++) if (a[i] != "") arg[++k] = a[i]
    n = k
    if (n == 0) return
    if (name == "set" || (name == "list" && arg[1] == "APPEND")) {
      i = name == "set" ? 1 : 2
      if (name == "set") vars[arg[i]] = ""
      for (k = i + 1; k <= n; k++)
        if (arg[k] != "PARENT_SCOPE" && arg[k] != "CACHE") vars[arg[i]] = vars[arg[i]] " " arg[k]
      return
    }
    if (arg[1] ~ /\$/) return
    folder = folderOf(list)
    if (name == "sw_library" || name == "sw_bench") {
      target = (name == "sw_library" ? "sw_" : "bench_") arg[1]
      unit = folder != "" ? folder : join(dir, arg[1])
      addUnit(target, unit, list)
      if (name == "sw_bench") {
        target = join(dir, arg[1] ".cpp"); memberOf[target] = memberOf[target] " " unit
      }
      deps = 0
      for (i = 2; i <= n; i++) {
        if (arg[i] == "DEPS") { deps = 1; continue }
        if (arg[i] == "QT" || arg[i] == "EXCLUDE") { deps = 0; continue }
        if (deps) linked[++nlinks] = unit SUBSEP arg[i] SUBSEP list
      }
    } else if (name == "add_library" || name == "add_executable") {
      unit = folder != "" ? folder : arg[1]
      addUnit(arg[1], unit, list)
      if (folder == "")
        for (i = 2; i <= n; i++) {
          target = join(dir, arg[i])
          if (target in exists) memberOf[target] = memberOf[target] " " unit
        }
    } else if (name == "target_link_libraries") {
      from = arg[1]
      for (i = 2; i <= n; i++)
        if (arg[i] != "PUBLIC" && arg[i] != "PRIVATE" && arg[i] != "INTERFACE")
          linked[++nlinks] = "@" from SUBSEP arg[i] SUBSEP list
    }
  }
  # The CMake files are read after the list of sources; their calls run in order.
  FILENAME != "-" {
    if (FILENAME != lastList) { lists[++nlists] = FILENAME; lastList = FILENAME }
    line = $0; sub(/#.*/, "", line)
    text[FILENAME] = text[FILENAME] " " line
    next
  }
  $1 == "file" { exists[$2] = 1; files[++nfiles] = $2; next }
  {
    text_ = $0
    split(text_, parts, ":"); from = parts[1]
    sub(/^[^:]*:[^:]*:/, "", text_)
    target = text_; sub(/^[^<"]*[<"]/, "", target); sub(/[>"].*$/, "", target)
    pending[++npending] = from SUBSEP target
    next
  }
  END {
    for (l = 1; l <= nlists; l++) {
      m = split(text[lists[l]], calls, ")")
      for (c = 1; c < m; c++) cmakeCall(lists[l], calls[c] ")")
    }
    # Includes, resolved to files.
    for (i = 1; i <= npending; i++) {
      split(pending[i], p, SUBSEP)
      to = resolve(p[1], p[2])
      if (to != "" && to != p[1]) includes[p[1]] = includes[p[1]] " " to
    }
    # A src/ folder holds all of its files.
    for (i = 1; i <= nfiles; i++) {
      f = folderOf(files[i])
      if (f != "" && f in cmakeOf) memberOf[files[i]] = memberOf[files[i]] " " f
    }
    # Links between units; a link to a target of no unit (Qt, GoogleTest) is not ours.
    for (i = 1; i <= nlinks; i++) {
      split(linked[i], p, SUBSEP)
      from = p[1]
      if (from ~ /^@/) { from = substr(from, 2); if (!(from in unitOf)) continue; from = unitOf[from] }
      if (!(p[2] in unitOf)) continue
      to = unitOf[p[2]]
      if (to == from) continue
      if (!((from, to) in links)) {
        links[from, to] = p[2]; linkAt[from, to] = p[3]; out[from] = out[from] " " to
      }
    }
    # Every unit: the src/ folders whose headers it reaches, then its links.
    for (unit in cmakeOf) {
      delete seen; delete reached
      qn = 0
      for (i = 1; i <= nfiles; i++)
        if (index(memberOf[files[i]] " ", " " unit " ")) { queue[++qn] = files[i]; seen[files[i]] = 1 }
      for (qi = 1; qi <= qn; qi++) {
        f = folderOf(queue[qi])
        if (f != "") reached[f] = 1
        m = split(includes[queue[qi]], next_, " ")
        for (j = 1; j <= m; j++)
          if (!(next_[j] in seen)) { seen[next_[j]] = 1; queue[++qn] = next_[j] }
      }
      own = (unit in rank) ? unit : ""
      # The fuzzers and shared test support stay with the formats; a benchmark, the
      # program and the tools may reach any layer.
      if (own != "") limit = rank[own]
      else if (cmakeOf[unit] ~ /^(fuzz|tests)\//) limit = rank["formats"]
      else limit = top
      list = cmakeOf[unit]
      for (f in reached) {
        if (f == own || !(f in rank)) continue
        if (own == "" && rank[f] > limit) {
          print list ": " unit " reaches a header of the higher layer " f; bad = 1
        }
        # Reachable through the links?
        delete got; got[unit] = 1; sn = 1; stack[1] = unit; found = 0
        while (sn > 0 && !found) {
          u = stack[sn--]
          m = split(out[u], nx, " ")
          for (j = 1; j <= m; j++) {
            if (nx[j] == f) { found = 1; break }
            if (!(nx[j] in got)) { got[nx[j]] = 1; stack[++sn] = nx[j] }
          }
        }
        if (!found) {
          print list ": " unit " includes headers of " f " but does not link sw_" f; bad = 1
        }
      }
      m = split(out[unit], nx, " ")
      for (j = 1; j <= m; j++) {
        to = nx[j]
        if (!(to in rank)) continue
        if (rank[to] > limit) {
          print linkAt[unit, to] ": " unit " links " links[unit, to] " of the higher layer " to
          bad = 1
        } else if (!(to in reached)) {
          print linkAt[unit, to] ": " unit " links " links[unit, to] \
            " but includes none of its headers"
          bad = 1
        }
      }
    }
    exit bad
  }' - $lists || status=1
exit $status

#!/usr/bin/env bash
# The layer check's own test: a small source tree that passes, and each planted
# include that must fail it (an upward include in every form, a cycle between
# two window folders, a cycle inside one layer, an unlisted folder), each planted
# link line that must fail it (a link upwards, a header used without its library,
# a library linked and never used, in src/, bench/, fuzz/, the shared test
# support and the top-level CMakeLists.txt, also when a variable names the
# library), and the same for the test folders, which --tests checks against their
# own folder's layer.
# The cases run side by side, each in a folder of its own; their reports follow
# in order.
set -uo pipefail
check="$(cd "$(dirname "$0")" && pwd)/check-layers.sh"
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
cases=0

# A tree that keeps the layers: each folder includes only lower ones.
fresh_tree() {
  rm -rf "$work/src" "$work/CMakeLists.txt"
  mkdir -p "$work/src"/{framework/core,science,plist,formats,editor,mainwindow}
  echo '#include <QString>'                       > "$work/src/framework/core/text.h"
  echo '#include "core/text.h"'                   > "$work/src/framework/window.h"
  echo '#include "framework/core/text.h"'         > "$work/src/science/dna.h"
  echo '#include <vector>'                        > "$work/src/plist/node.h"
  printf '#include "formats/rows.h"\n#include "science/dna.h"\n' > "$work/src/formats/file.h"
  echo '#include "../framework/window.h"'         > "$work/src/formats/rows.h"
  echo '#include <framework/window.h>'            > "$work/src/editor/editor.h"
  echo '#include "editor/editor.h"'               > "$work/src/mainwindow/main.h"
  # Each library links what it includes; mainwindow reaches framework through editor.
  echo 'sw_library(framework)'                    > "$work/src/framework/CMakeLists.txt"
  echo 'sw_library(science DEPS sw_framework)'    > "$work/src/science/CMakeLists.txt"
  echo 'sw_library(plist)'                        > "$work/src/plist/CMakeLists.txt"
  printf 'sw_library(formats  # the file formats\n  DEPS sw_framework sw_science)\n' \
    > "$work/src/formats/CMakeLists.txt"
  echo 'sw_library(editor QT DEPS sw_framework)'  > "$work/src/editor/CMakeLists.txt"
  echo 'sw_library(mainwindow QT DEPS sw_editor)' > "$work/src/mainwindow/CMakeLists.txt"
  rm -rf "$work/bench" "$work/fuzz" "$work/tests"
  mkdir -p "$work/bench" "$work/fuzz" "$work/tests/support"
  echo '#include "mainwindow/main.h"'             > "$work/bench/open.cpp"
  echo 'sw_bench(open DEPS sw_mainwindow)'        > "$work/bench/CMakeLists.txt"
  echo '#include "formats/file.h"'                > "$work/fuzz/readers.cpp"
  printf 'add_library(sw_fuzz_entries STATIC readers.cpp)\ntarget_link_libraries(sw_fuzz_entries PUBLIC sw_formats)\n' \
    > "$work/fuzz/CMakeLists.txt"
  echo '#include "framework/window.h"'            > "$work/tests/support/main.cpp"
  printf 'add_library(sw_test_gui_main STATIC support/main.cpp)\ntarget_link_libraries(sw_test_gui_main PUBLIC sw_framework Qt6::Widgets)\n' \
    > "$work/tests/CMakeLists.txt"
}

# Test folders: each holds the tests of its src/ folder; support has no layer.
fresh_tests() {
  rm -rf "$work/tests"
  mkdir -p "$work/tests"/{support,editor,mainwindow}
  echo '#include "framework/window.h"'            > "$work/tests/support/fixtures.h"
  printf '#include "editor/editor.h"\n#include "support/fixtures.h"\n#include "editor_fixture.h"\n' \
    > "$work/tests/editor/editor_test.cpp"
  echo '#include "formats/file.h"'                > "$work/tests/editor/editor_fixture.h"
  printf '#include "editor/editor_fixture.h"\n#include "mainwindow/main.h"\n' \
    > "$work/tests/mainwindow/main_test.cpp"
}

# run_case <src|tests> <pass|fail> <name> [file line]...: plants each line into its
# file of a fresh tree and runs the check on it, in the background.
run_case() {
  cases=$((cases + 1))
  local work="$base/$cases"
  (
    tree=$1 want=$2 name=$3
    shift 3
    if [ "$tree" = src ]; then fresh_tree; else fresh_tests; fi
    while [ $# -gt 1 ]; do
      mkdir -p "$(dirname "$work/$tree/$1")"
      echo "$2" >> "$work/$tree/$1"
      shift 2
    done
    got=pass
    if [ "$tree" = src ]; then
      bash "$check" "$work/src" > "$work/out" 2>&1 || got=fail
    else
      bash "$check" --tests "$work/tests" > "$work/out" 2>&1 || got=fail
    fi
    if [ "$got" != "$want" ]; then
      echo "FAILED: $name: expected the check to $want, it did $got"
      sed 's/^/  /' "$work/out"
    else
      echo "ok: $name"
      if [ -n "${VERBOSE:-}" ]; then sed 's/^/  /' "$work/out"; fi
    fi
  ) > "$base/$cases.report" 2>&1 &
}
expect() { run_case src "$@"; }
expect_tests() { run_case tests "$@"; }

expect pass "a tree that keeps its layers"
expect fail "angled include of a higher folder" \
  formats/file.h '#include <mainwindow/main.h>'
expect fail "quoted include of a higher folder" \
  formats/file.h '#include "mainwindow/main.h"'
expect fail "relative include of a higher folder" \
  formats/file.h '#include "../editor/editor.h"'
expect fail "relative include climbing from a subfolder" \
  framework/core/text.h '#include "../../editor/editor.h"'
expect fail "include with blanks after the hash" \
  science/dna.h '#  include   "editor/editor.h"'
expect fail "an include that closes a cycle between two window folders" \
  editor/editor.h '#include "mainwindow/main.h"'
expect fail "a cycle inside one layer" \
  science/dna.h '#include "plist/node.h"' plist/node.h '#include "science/dna.h"'
expect fail "an include that leaves src/" \
  formats/rows.h '#include "../../tests/support.h"'
expect pass "one layer's folders include each other one way" \
  science/dna.h '#include "plist/node.h"' science/CMakeLists.txt 'target_link_libraries(sw_science PUBLIC sw_plist)'
expect fail "a folder without a layer" \
  unlisted/x.h '#include "framework/window.h"'

expect pass "a header reached through a library that a linked library links" \
  mainwindow/main.h '#include "framework/window.h"'
expect fail "a link from formats to a window library" \
  formats/CMakeLists.txt 'target_link_libraries(sw_formats PUBLIC sw_mainwindow)'
expect fail "a header included without linking its library" \
  mainwindow/main.h '#include "plist/node.h"'
expect fail "a library linked whose headers are never included" \
  editor/CMakeLists.txt 'target_link_libraries(sw_editor PUBLIC sw_plist)'
expect fail "a benchmark linking a window library it does not include" \
  ../bench/parse.cpp '#include "formats/file.h"' ../bench/CMakeLists.txt 'sw_bench(parse DEPS sw_mainwindow)'
expect fail "a benchmark including a header of a library it does not link" \
  ../bench/open.cpp '#include "plist/node.h"'
expect fail "a fuzzer reaching a window header" \
  ../fuzz/readers.cpp '#include "editor/editor.h"'
expect fail "shared test support linking a window library" \
  ../tests/CMakeLists.txt 'target_link_libraries(sw_test_gui_main PUBLIC sw_editor)'
expect fail "a link upwards written in the top-level CMakeLists.txt" \
  ../CMakeLists.txt 'target_link_libraries(sw_science PUBLIC sw_mainwindow)'
expect fail "a link upwards named through a variable" \
  science/CMakeLists.txt 'set(up sw_mainwindow)' \
  science/CMakeLists.txt 'target_link_libraries(sw_science PRIVATE ${up})'
expect fail "a link upwards through a variable the top-level CMakeLists.txt sets" \
  ../CMakeLists.txt 'set(windows "sw_editor")' \
  ../CMakeLists.txt 'add_subdirectory(src/plist)' \
  plist/CMakeLists.txt 'list(APPEND windows sw_mainwindow)' \
  plist/CMakeLists.txt 'target_link_libraries(sw_plist PUBLIC ${windows})'
expect pass "the program, made at the top, linking the highest library" \
  mainwindow/main.cpp '#include "mainwindow/main.h"' \
  ../CMakeLists.txt 'add_executable(program src/mainwindow/main.cpp)' \
  ../CMakeLists.txt 'target_link_libraries(program PRIVATE sw_mainwindow)'

expect_tests pass "test folders that keep their layers"
expect_tests fail "a test folder including a header of a higher window folder" \
  editor/editor_test.cpp '#include "mainwindow/main.h"'
expect_tests fail "a test folder including a higher test folder's fixture" \
  editor/editor_fixture.h '#include "mainwindow/main_fixture.h"'
expect_tests fail "shared test support including a window header" \
  support/fixtures.h '#include "editor/editor.h"'

wait
failures=0
for i in $(seq "$cases"); do
  cat "$base/$i.report"
  grep -q '^ok: ' "$base/$i.report" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ]

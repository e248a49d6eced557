# Front door: make run, make test, make bench, make test-sanitize, make test-tsan, make fuzz.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=1:strict_string_checks=1
UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
CMAKE_FLAGS ?=

.PHONY: setup configure build run test test-sanitize test-tsan fuzz bench bench-smoke screenshots clean

setup:
	@bash tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/strandwright

# The X-server tests (label x11) run after the others, each X server and window
# manager shared by the cases of one program and screen size; like every test they
# pass at their first run.
test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -LE x11
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -L x11

# Every test again, built with AddressSanitizer and UBSan in its own build folder.
# A sanitizer report fails the test that caused it.
test-sanitize: setup
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Release -DSTRANDWRIGHT_SANITIZE=ON \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=$(ASAN_OPTIONS) UBSAN_OPTIONS=$(UBSAN_OPTIONS) \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) -LE x11
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=$(ASAN_OPTIONS) UBSAN_OPTIONS=$(UBSAN_OPTIONS) \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) -L x11

# The tests of the code that runs on several threads and uses no widgets (the
# science folder's: the index made on every core, the rows of a check searched in
# parallel, the cancel token; the background job's and the sequence fields'
# shared characters', with Qt Core only),
# built with ThreadSanitizer in its own build folder. A reported race fails the run.
test-tsan: setup
	@cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Release -DSTRANDWRIGHT_TSAN=ON \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target test_science test_background_job \
	  test_shared_text
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_DIR)/tests/science/test_science
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tools/tsan-qt.supp \
	  $(TSAN_DIR)/tests/framework/test_background_job
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tools/tsan-qt.supp \
	  $(TSAN_DIR)/tests/framework/test_shared_text

# Every libFuzzer program of fuzz/ (clang, its own build folder), each run for
# FUZZ_SECONDS from its seed corpus. Inputs that broke a reader stay in fuzz/regressions,
# which make test runs.
fuzz: setup
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DSTRANDWRIGHT_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	@bash tools/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; "$$b" || exit 1; \
	done

# Every benchmark once at its smallest size, each program within BENCH_SMOKE_SECONDS:
# a benchmark that hangs fails instead of holding the run (CI runs it).
BENCH_SMOKE_SECONDS ?= 600
bench-smoke: build
	@bash tools/bench-smoke.sh $(BUILD_DIR) $(BENCH_SMOKE_SECONDS)

# The README's picture of the main window (and the oligo editor beside it).
screenshots: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/tools/screenshots/strandwright_screenshots \
	  $(BUILD_DIR)/screenshots
	cp $(BUILD_DIR)/screenshots/main-window.png docs/main-window.png

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR) $(FUZZ_DIR)

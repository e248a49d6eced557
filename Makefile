# Front door: make run, make test, make bench.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup configure build run test bench screenshots clean

setup:
	@bash tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/strandwright

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; "$$b" || exit 1; \
	done

# The README's picture of the main window (and the oligo editor beside it).
screenshots: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/tools/screenshots/strandwright_screenshots \
	  $(BUILD_DIR)/screenshots
	cp $(BUILD_DIR)/screenshots/main-window.png docs/main-window.png

clean:
	rm -rf $(BUILD_DIR)

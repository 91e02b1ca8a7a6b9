# The README's commands. Each does its own set-up: dependencies, configure, build.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test demo bench screenshots package format format-check clean test-sanitize fuzz \
	translations-check translations-update

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/lumora-chat

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# The .ts files under translations/ against the sources: fails when a text lacks its translation
# or a translation outlived its text. translations-update brings them up to date in place.
translations-check: deps
	@bash scripts/check-translations

translations-update: deps
	@bash scripts/check-translations --update

clean:
	@rm -rf $(BUILD_DIR)

# The demo model server on the default port, then the app.
demo: build
	@bash scripts/demo $(BUILD_DIR)

# Benchmarks: each program under bench/ prints its figures.
bench: build
	@bash scripts/bench $(BUILD_DIR)

# The main states of the screen rendered offscreen to screenshots/*.png.
screenshots: build
	@bash scripts/screenshots $(BUILD_DIR)

# The Debian package lumora-chat_<version>_amd64.deb in the build folder.
package: build
	@cmake --build $(BUILD_DIR) --target package

# The whole test suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# in build-sanitize/; the first report fails the test.
test-sanitize: deps
	@bash scripts/test-sanitize build-sanitize

# The fuzz targets of tests/fuzz/, built with clang and libFuzzer in build-sanitize/ (the same
# instrumented build as test-sanitize), each run for FUZZ_SECONDS on its corpus (FUZZ_TARGETS
# names some of them; all when empty).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz: deps
	@bash scripts/sanitize-configure build-sanitize
	@cmake --build build-sanitize -j $(JOBS) --target fuzz_targets
	@bash scripts/fuzz build-sanitize $(FUZZ_SECONDS) $(FUZZ_TARGETS)

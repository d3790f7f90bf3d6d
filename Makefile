# Thin wrapper around the CMake build; see README.md.
BUILD_DIR ?= build

.PHONY: deps configure build run test bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j$$(nproc)

run: build
	@scripts/run

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 1200

bench: build
	@bench/run

clean:
	@rm -rf $(BUILD_DIR) web/dist

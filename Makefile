# Thin wrapper around the CMake build; see README.md.
BUILD_DIR ?= build

.PHONY: deps configure build run test bench install package clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# The build's own make is not a sub-make of this one: without make's level and flags it
# prints no "Entering directory" line per level.
build: configure
	@env -u MAKELEVEL -u MAKEFLAGS -u MFLAGS cmake --build $(BUILD_DIR) -j$$(nproc)

run: build
	@scripts/run

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 1200

bench: build
	@bench/run

# Installs under PREFIX (default /usr/local); DESTDIR stages the files elsewhere.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, written to $(BUILD_DIR)/packages.
package: build
	@cpack -G DEB --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)/packages

clean:
	@rm -rf $(BUILD_DIR) web/dist

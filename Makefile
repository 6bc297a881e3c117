# Front door: `make run` does the main job, `make test` checks everything, `make check` is
# the edit-test loop (build and ctest only).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(CI),ON,OFF)
CMAKE_FLAGS ?=

WINDOWS_BUILD ?= build-windows

.PHONY: all deps deps-build configure build programs run tests-configured check test bench install screenshots fuzz \
	lint format clean windows package

all: build

# What building and running needs; make test installs everything (scripts/install-deps).
deps-build:
	@scripts/install-deps build

deps:
	@scripts/install-deps test

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) -DZANVER_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

configure: deps-build $(BUILD)/CMakeCache.txt

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The two programs and their lists, no test program.
programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zanver zanverc

run: programs
	@scripts/run-main "$(BUILD)"

# Configured again so that a build made by make run (perhaps before GoogleTest was there)
# gets its tests.
tests-configured: deps
	@cmake -S . -B $(BUILD) -DZANVER_WERROR=$(WERROR) -DZANVER_BUILD_TESTS=ON -DZANVER_REQUIRE_TESTS=ON \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

check: tests-configured
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test: check
	@scripts/test-extra "$(BUILD)"

bench: build
	@bench/run "$(BUILD)"

install: build
	@scripts/install "$(BUILD)"

screenshots: build
	@scripts/screenshots "$(BUILD)"

fuzz:
	@scripts/install-deps build fuzz
	@fuzz/run

# zanverc.exe, zanver.exe and their test programs for 64-bit Windows, with mingw-w64.
windows:
	@scripts/install-deps windows
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DZANVER_BUILD_UI=OFF -DZANVER_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# Portable packages: BUILD/zanver-VERSION-linux-x86_64.tar.gz and
# WINDOWS_BUILD/zanver-VERSION-windows-x64.zip.
package: build windows
	@scripts/package "$(BUILD)" "$(WINDOWS_BUILD)"

# clang-tidy, cppcheck, the layers' includes, and the format of every C++ file.
lint: configure
	@scripts/install-deps lint
	@scripts/lint "$(BUILD)"

# Formats every C++ file in place.
format:
	@scripts/install-deps lint
	@scripts/format --fix

clean:
	@rm -rf $(BUILD) $(WINDOWS_BUILD)

# Front door: `make run` does the main job, `make test` checks everything.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(CI),ON,OFF)
CMAKE_FLAGS ?=

WINDOWS_BUILD ?= build-windows

.PHONY: all deps configure build run test bench install screenshots fuzz lint clean windows package

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) -DZANVER_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-main "$(BUILD)"

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@scripts/test-extra "$(BUILD)"

bench: build
	@bench/run "$(BUILD)"

install: build
	@scripts/install "$(BUILD)"

screenshots: build
	@scripts/screenshots "$(BUILD)"

fuzz: deps
	@fuzz/run

# zanverc.exe, the engine and their test programs for 64-bit Windows, with mingw-w64.
windows: deps
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DZANVER_BUILD_UI=OFF -DZANVER_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# Portable packages: BUILD/zanver-VERSION-linux-x86_64.tar.gz and
# WINDOWS_BUILD/zanver-VERSION-windows-x64.zip.
package: build windows
	@scripts/package "$(BUILD)" "$(WINDOWS_BUILD)"

lint: configure
	@scripts/lint "$(BUILD)"

clean:
	@rm -rf $(BUILD) $(WINDOWS_BUILD)

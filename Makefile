# Front door: `make run` does the main job, `make test` checks everything.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(CI),ON,OFF)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench install screenshots fuzz lint clean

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

lint: configure
	@scripts/lint "$(BUILD)"

clean:
	@rm -rf $(BUILD)

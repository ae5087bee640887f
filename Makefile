# Jotlings: make run · make test · make bench
BUILD      := build
NATIVE     := $(BUILD)/native
SANITIZED  := $(BUILD)/sanitized
JOBS       ?= 2

.PHONY: all deps run test bench native web engine-wasm unit-native unit-web e2e clean

all: native

deps:
	@scripts/install-deps.sh

# The search engine compiled to WebAssembly; the interface layer imports it.
engine-wasm: deps
	@scripts/build-engine-wasm.sh $(BUILD)/search-engine

# The interface layer; its output is embedded into the program's page table.
web: deps engine-wasm
	npx vite build --logLevel warn

native: deps web
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOTLINGS_OUTPUT_DIR=$(abspath $(BUILD)) -DJOTLINGS_WEB_DIR=$(abspath $(BUILD)/web) >/dev/null
	cmake --build $(NATIVE) -j $(JOBS)

run: native
	@scripts/run.sh $(BUILD)/jotlings

# Unit tests of the C++ code run in a separate build with AddressSanitizer and UBSan.
unit-native: deps web
	cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DJOTLINGS_SANITIZE=ON -DJOTLINGS_OUTPUT_DIR=$(abspath $(SANITIZED)/out) -DJOTLINGS_WEB_DIR=$(abspath $(BUILD)/web) >/dev/null
	cmake --build $(SANITIZED) -j $(JOBS)
	cd $(SANITIZED) && ctest --output-on-failure -j $(JOBS)

unit-web: native
	npx tsc --noEmit -p tsconfig.json
	npx vitest run

e2e: native
	node tests/e2e/run.mjs

test: unit-native unit-web e2e

bench: native
	@scripts/bench.sh

clean:
	rm -rf $(BUILD)

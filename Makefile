# make run: install what is missing, build, serve the dashboard.
# make test: the same, then the whole suite.
# make sanitize: the suite again, built with clang under AddressSanitizer and UBSan; the same
# build carries the fuzz targets, which make fuzz runs.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-16 -DBRELVIX_SANITIZE=ON -DBRELVIX_FUZZ=ON \
  -DBRELVIX_BENCHMARKS=OFF

.PHONY: deps configure build run test bench sanitize fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/brelvix serve

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 --repeat after-timeout:2

bench: build
	@for b in $(BUILD)/bin/*_bench; do [ -x "$$b" ] && "$$b"; done; true

sanitize:
	@$(MAKE) --no-print-directory test BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS="$(SANITIZE_FLAGS)"

fuzz:
	@$(MAKE) --no-print-directory configure BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS="$(SANITIZE_FLAGS)"
	@scripts/run-fuzzers $(SANITIZE_BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

# Two commands do the whole set-up on a fresh Debian machine:
#   make run    install what is missing, build, start the generator
#   make test   install what is missing, build, run every test
BUILD ?= build
JOBS ?= $(shell nproc)

SANITIZE_BUILD ?= build-sanitize
SANITIZERS ?= address,undefined

.PHONY: run test test-sanitize build configure deps clean clang-check fuzz-check

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build clang-check fuzz-check
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The tree builds warning-free with clang as with g++: where clang++ is
# installed, the core library (and the platform below it) is built with it in
# its own folder, a few minutes cold and cached afterwards.
CLANG_BUILD ?= build-clang
clang-check: deps
	@if command -v clang++ > /dev/null; then \
	  cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null && \
	  cmake --build $(CLANG_BUILD) -j $(JOBS) --target core; \
	else echo "clang++ not installed: the clang build check is skipped"; fi

# The fuzz targets of the file readers, built with clang (libFuzzer and the
# sanitizers) in their own folder and each run a short, seeded while over its
# corpus: a change that breaks their build or crashes a reader on its seeds
# fails the tests.
FUZZ_BUILD ?= build-fuzz
fuzz-check: build
	@JOBS=$(JOBS) bash fuzz/corto.sh $(FUZZ_BUILD) $(BUILD)

# The whole suite built with sanitizers in its own folder, every test run under them.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDES_SANITIZE=$(SANITIZERS) > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)

# A thin front over the CMake presets: set up, build, run or test. `build` and `run` build the
# program alone; `test` builds everything (the program, the tests, the benchmarks) in the same
# build directory and runs the suite.
.PHONY: setup configure build run test test-asan test-clang clean

setup:
	@./scripts/setup

configure: setup
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release --target cerchio

run: build
	@./build/cerchio

test: configure
	@cmake --build --preset release
	@ctest --preset release

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

test-clang: setup
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang
	@ctest --preset clang

clean:
	@rm -rf build build-debug build-asan build-clang

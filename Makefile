# A thin front over the CMake presets: set up, build, run or test.
.PHONY: setup build run test test-asan test-clang all-tests clean

setup:
	@./scripts/setup

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: build
	@./build/cerchio

test: build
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

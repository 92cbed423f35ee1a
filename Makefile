# A thin front over the CMake presets: set up, build, run or test.
.PHONY: setup build run test test-asan test-clang build-aarch64 test-aarch64 all-tests clean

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

# 64-bit ARM: cross-compiled, run under qemu-aarch64. The suite compares the program's output with
# the x86-64 build's, so that one is built first.
# Without the cross toolchain or the emulator (set-up could not install them) they say so and stop.
AARCH64_TOOLS = command -v aarch64-linux-gnu-g++ >/dev/null && command -v qemu-aarch64 >/dev/null

build-aarch64: setup
	@if $(AARCH64_TOOLS); then cmake --preset aarch64 >/dev/null && cmake --build --preset aarch64; \
	else echo "not run: aarch64-linux-gnu-g++ or qemu-aarch64 is not installed"; fi

test-aarch64: build build-aarch64
	@if $(AARCH64_TOOLS); then ctest --preset aarch64; \
	else echo "not run: aarch64-linux-gnu-g++ or qemu-aarch64 is not installed"; fi

clean:
	@rm -rf build build-debug build-asan build-clang build-aarch64

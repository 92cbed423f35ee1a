# A thin front over the CMake presets: set up, build, run or test. `build` and `run` build the
# program alone; `test` builds everything (the program, the tests, the benchmarks, and the Windows
# executables where the cross compilers are installed) and runs the suite, the Windows program's
# checks under Wine included.
.PHONY: setup configure build run test test-asan test-clang clean build-windows test-windows test-windows-i686 build-aarch64 test-aarch64

setup:
	@./scripts/setup

configure: setup
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release --target cerchio

run: build
	@./build/cerchio

# Where the cross compilers or Wine are missing, the Windows checks say that they did not run.
test: configure build-windows
	@cmake --build --preset release
	@ctest --preset release

# Both Windows executables, cross-compiled with mingw-w64.
build-windows: setup
	@if command -v x86_64-w64-mingw32-g++ >/dev/null && command -v i686-w64-mingw32-g++ >/dev/null; then \
	  cmake --preset windows >/dev/null && cmake --build --preset windows && \
	  cmake --preset windows-i686 >/dev/null && cmake --build --preset windows-i686; \
	else echo "not built: the mingw-w64 cross compilers are not installed"; fi

# The x86-64 program under Wine, and the static checks of both executables.
test-windows: configure build-windows
	@cmake --build --preset release
	@ctest --preset release -L '^windows$$'

# The i686 program under Wine, where the kernel and Wine can run 32-bit programs.
test-windows-i686: configure build-windows
	@cmake --build --preset release
	@if ! scripts/can-run-32-bit; then echo "not run: this kernel cannot run 32-bit code"; \
	elif [ ! -e /usr/lib/wine/wine ]; then \
	  echo "not run: Wine here cannot start 32-bit programs (wine32 is not installed; it needs the i386 architecture, which breaks wine on these machines)"; \
	else ctest --preset release -L '^windows-i686$$'; fi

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
	@rm -rf build build-debug build-asan build-clang build-windows build-windows-i686 build-aarch64

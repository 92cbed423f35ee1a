# A thin front over the CMake presets: set up, build, run, test or package. `build` and `run`
# install and configure for the program alone; `test` builds everything (the program, the tests,
# the benchmarks, and the Windows executables where the cross compilers are installed) and runs
# the suite, the Windows program's checks under Wine included. `dist` makes the release packages
# in dist/ with the source archive, `test-dist` tests them and builds them again elsewhere, from a
# clone and from the source archive.
.PHONY: setup setup-program configure configure-program build run test test-asan test-clang clean \
        build-windows test-windows test-windows-i686 build-aarch64 test-aarch64 build-riscv64 test-riscv64 \
        build-s390x test-s390x test-lto dist test-dist

# A suite or build that cannot be made here says "not built: ..." or "not run: ..." and succeeds;
# with CERCHIO_REQUIRE_PLATFORMS=1 (CI) the same is a failure.
missing = { echo "$(1)"; if [ "$$CERCHIO_REQUIRE_PLATFORMS" = 1 ]; then \
            echo "CERCHIO_REQUIRE_PLATFORMS=1: every platform is required"; exit 1; fi; }

setup:
	@./scripts/setup test

setup-program:
	@./scripts/setup program

# A new build directory is configured for the program alone, without the test and benchmark
# libraries; one that exists keeps its configuration.
configure-program: setup-program
	@[ -f build/CMakeCache.txt ] || cmake --preset release -DCERCHIO_TESTS=OFF -DCERCHIO_BENCH=OFF >/dev/null

configure: setup
	@cmake --preset release -DCERCHIO_TESTS=ON -DCERCHIO_BENCH=ON >/dev/null

build: configure-program
	@cmake --build --preset release --target cerchio

run: build
	@./build/cerchio

# Where the cross compilers or Wine are missing, the Windows checks say that they did not run.
test: configure build-windows
	@cmake --build --preset release
	@ctest --preset release

MINGW_TOOLS = command -v x86_64-w64-mingw32-g++ >/dev/null && command -v i686-w64-mingw32-g++ >/dev/null

# Both Windows executables, cross-compiled with mingw-w64.
build-windows: setup
	@if $(MINGW_TOOLS); then \
	  cmake --preset windows >/dev/null && cmake --build --preset windows && \
	  cmake --preset windows-i686 >/dev/null && cmake --build --preset windows-i686; \
	else $(call missing,not built: the mingw-w64 cross compilers are not installed); fi

# The x86-64 program under Wine, and the static checks of both executables.
test-windows: configure build-windows
	@cmake --build --preset release
	@ctest --preset release -L '^windows$$'

# The i686 program under Wine: natively where the kernel runs 32-bit code; elsewhere in an
# emulated x86-64 machine (scripts/x86-guest, built once and cached), one boot under qemu for the
# suites and one under Bochs for the floating-point traps that qemu's x87 does not defer as the
# processor does. Whichever cannot run here says "not run: <why>".
test-windows-i686: configure build-windows
	@cmake --build --preset release
	@ctest --preset windows-i686 --verbose

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

test-clang: setup
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang
	@ctest --preset clang

# The report's tests on a link-time-optimised program: IOCheck keeps its own frame and return
# address, and the reader still names the dialogue's lines, when inlining crosses every file.
LTO_TARGETS = cerchio fault_program e2e_tests fault_program_tests overflow_tests model_long_run_test dwarf_tests
test-lto: setup
	@cmake --preset lto >/dev/null
	@cmake --build --preset lto --target $(LTO_TARGETS)
	@ctest --preset lto -R 'e2e|Fault|Overflow|Radii|Redirect|Terminal|Broken|Agreement' -E windows

# The Linux programs of other processors: cross-compiled with Debian's cross compiler
# (<processor>-linux-gnu-g++), run under qemu's user-mode emulator (qemu-<processor>). Each suite
# compares the program's output with the x86-64 build's, so that one is built first.
cross_tools = command -v $(1)-linux-gnu-g++ >/dev/null && command -v qemu-$(1) >/dev/null
cross_build = if $(call cross_tools,$(1)); then \
	  cmake --preset $(1) -DCERCHIO_TESTS=ON >/dev/null && cmake --build --preset $(1); \
	else $(call missing,not built: $(1)-linux-gnu-g++ or qemu-$(1) is not installed); fi
cross_test = if $(call cross_tools,$(1)); then ctest --preset $(1); \
	else $(call missing,not run: $(1)-linux-gnu-g++ or qemu-$(1) is not installed); fi

# 64-bit ARM.
build-aarch64: setup
	@$(call cross_build,aarch64)

test-aarch64: build build-aarch64
	@$(call cross_test,aarch64)

# 64-bit RISC-V.
build-riscv64: setup
	@$(call cross_build,riscv64)

test-riscv64: build build-riscv64
	@$(call cross_test,riscv64)

# IBM Z, the big-endian one: the DWARF reader meets a big-endian ELF there.
build-s390x: setup
	@$(call cross_build,s390x)

test-s390x: build build-s390x
	@$(call cross_test,s390x)

# The release: the source archive, two Debian packages, two zips and SHA256SUMS in dist/
# (scripts/dist).
dist:
	@./scripts/setup dist
	@./scripts/dist

# Each package as a user meets it, lintian's verdict on the Debian ones, and second builds
# elsewhere, from a clone of the commit and from the source archive without git, compared byte for
# byte (tests/install/packages).
test-dist: dist
	@cmake -S tests/install/packages -B build-dist >/dev/null
	@ctest --test-dir build-dist --output-on-failure

clean:
	@rm -rf build build-debug build-asan build-clang build-windows build-windows-i686 build-aarch64 build-riscv64 build-s390x build-dist dist

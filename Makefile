# A thin front over the CMake presets: set up, build, run, test or package. `build` and `run`
# install and configure for the program alone; `test` builds everything (the program, the tests,
# the benchmarks, and the Windows executables where the cross compilers are installed) and runs
# the suite, the Windows program's checks under Wine included. `dist` makes the release packages
# in dist/ with the source archive, `test-dist` tests them and builds them again elsewhere, from a
# clone and from the source archive. A bare `make` lists the targets and does nothing else.
.PHONY: help setup setup-program configure configure-program build run test test-asan test-clang clean \
        build-windows test-windows test-windows-i686 build-aarch64 test-aarch64 build-riscv64 test-riscv64 \
        build-s390x test-s390x test-lto dist deb test-dist \
        build-web test-web \
        coverage

# Each target's line in the list is the "## " comment on its rule line.
help: ## list the targets (what a bare `make` does)
	@sed -n 's/^\([a-z0-9-]*\):.*## \(.*\)/\1|\2/p' $(firstword $(MAKEFILE_LIST)) | \
	  awk -F'|' '{ printf "  make %-18s %s\n", $$1, $$2 }'

# A suite or build that cannot be made here says "not built: ..." or "not run: ..." and succeeds;
# with CERCHIO_REQUIRE_PLATFORMS=1 (CI) the same is a failure.
missing = { echo "$(1)"; if [ "$$CERCHIO_REQUIRE_PLATFORMS" = 1 ]; then \
            echo "CERCHIO_REQUIRE_PLATFORMS=1: every platform is required"; exit 1; fi; }

setup: ## install all that builds and tests need (as root)
	@./scripts/setup test

setup-program: ## install what the program alone needs
	@./scripts/setup program

# A new build directory is configured for the program alone, without the test and benchmark
# libraries; one that exists keeps its configuration.
configure-program: setup-program
	@[ -f build/CMakeCache.txt ] || cmake --preset release -DCERCHIO_TESTS=OFF -DCERCHIO_BENCH=OFF >/dev/null

configure: setup
	@cmake --preset release -DCERCHIO_TESTS=ON -DCERCHIO_BENCH=ON >/dev/null

build: configure-program ## build build/cerchio alone
	@cmake --build --preset release --target cerchio

# The build's output only when it fails (scripts/run). make ends with 0, 1 or 2 and writes a line
# of its own for any other status, so the program's own status ends make quietly with 0 (its
# report, if any, has named the error); `scripts/run` alone passes that status through.
run: ## build build/cerchio quietly and start it
	@./scripts/run --build-only
	@./build/cerchio || :

# Where the cross compilers or Wine are missing, the Windows checks say that they did not run.
test: configure build-windows build-web ## build everything and run the whole suite
	@cmake --build --preset release
	@ctest --preset release

MINGW_TOOLS = command -v x86_64-w64-mingw32-g++ >/dev/null && command -v i686-w64-mingw32-g++ >/dev/null
mingw_missing = $(call missing,not built: the mingw-w64 cross compilers are not installed)

# Both Windows executables, cross-compiled with mingw-w64.
build-windows: setup ## cross-compile both Windows executables
	@if $(MINGW_TOOLS); then \
	  cmake --preset windows >/dev/null && cmake --build --preset windows && \
	  cmake --preset windows-i686 >/dev/null && cmake --build --preset windows-i686; \
	else $(mingw_missing); fi

# The x86-64 program under Wine, and the static checks of both executables.
test-windows: configure build-windows ## the x86-64 Windows program under Wine
	@cmake --build --preset release
	@ctest --preset release -L '^windows$$'

# The i686 program under Wine: natively where the kernel runs 32-bit code; elsewhere in an
# emulated x86-64 machine (scripts/x86-guest, built once and cached), one boot under qemu for the
# suites and one under Bochs for the floating-point traps that qemu's x87 does not defer as the
# processor does. Whichever cannot run here says "not run: <why>".
test-windows-i686: configure build-windows ## the i686 Windows program under Wine
	@cmake --build --preset release
	@ctest --preset windows-i686 --verbose

test-asan: setup ## the whole suite with AddressSanitizer and UBSan
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

test-clang: setup ## the whole suite built with Clang
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang
	@ctest --preset clang

# The report's tests on a link-time-optimised program: IOCheck keeps its own frame and return
# address, and the reader still names the dialogue's lines, when inlining crosses every file.
# The tests are those labelled `report` (tests/CMakeLists.txt), whichever program holds them.
test-lto: setup ## the report's tests on a link-time-optimised program
	@cmake --preset lto >/dev/null
	@cmake --build --preset lto
	@ctest --preset lto -L '^report$$'

# Which lines and branches of the program the suite runs (scripts/coverage), each report in
# build-coverage*/coverage/: the release build with gcov's counters (lines and branches; its suite
# runs the x86-64 Windows programs of the coverage-windows build under Wine, whose counters are
# reported apart with mingw-w64's gcov), the debug one (branches without the optimiser's own) and
# the aarch64 one under qemu. Then every line run or listed in tests/coverage/not-covered.txt, and
# every branch of the conversions, the channels and the run end taken both ways or listed
# (scripts/coverage-check, which also names the entries gone stale).
coverage: setup build ## coverage reports, and every line run or listed
	@if $(MINGW_TOOLS); then ./scripts/coverage prepare coverage-windows; \
	else $(mingw_missing); fi
	@./scripts/coverage coverage
	@if $(MINGW_TOOLS); then ./scripts/coverage report coverage-windows x86_64-w64-mingw32-gcov; fi
	@./scripts/coverage coverage-debug
	@if $(call cross_tools,aarch64); then ./scripts/coverage coverage-aarch64 aarch64-linux-gnu-gcov; \
	else $(call cross_missing,aarch64,not run); fi
	@./scripts/coverage-check lines build-coverage/coverage/coverage.json build-coverage-debug/coverage/coverage.json
	@./scripts/coverage-check branches build-coverage-debug/coverage/coverage.json

# The Linux programs of other processors: cross-compiled with Debian's cross compiler
# (<processor>-linux-gnu-g++), run under qemu's user-mode emulator (qemu-<processor>). Each suite
# compares the program's output with the x86-64 build's, so that one is built first.
cross_tools = command -v $(1)-linux-gnu-g++ >/dev/null && command -v qemu-$(1) >/dev/null
cross_missing = $(call missing,$(2): $(1)-linux-gnu-g++ or qemu-$(1) is not installed)
cross_build = if $(call cross_tools,$(1)); then \
	  cmake --preset $(1) -DCERCHIO_TESTS=ON >/dev/null && cmake --build --preset $(1); \
	else $(call cross_missing,$(1),not built); fi
cross_test = if $(call cross_tools,$(1)); then ctest --preset $(1); \
	else $(call cross_missing,$(1),not run); fi

# 64-bit ARM.
build-aarch64: setup ## cross-compile the 64-bit ARM program
	@$(call cross_build,aarch64)

test-aarch64: build build-aarch64 ## the 64-bit ARM program under qemu
	@$(call cross_test,aarch64)

# 64-bit RISC-V.
build-riscv64: setup ## cross-compile the 64-bit RISC-V program
	@$(call cross_build,riscv64)

test-riscv64: build build-riscv64 ## the 64-bit RISC-V program under qemu
	@$(call cross_test,riscv64)

# IBM Z, the big-endian one: the DWARF reader meets a big-endian ELF there.
build-s390x: setup ## cross-compile the s390x (big-endian) program
	@$(call cross_build,s390x)

test-s390x: build build-s390x ## the s390x program under qemu
	@$(call cross_test,s390x)

# WebAssembly, with emscripten: build-web/cerchio.js (and .wasm) for Node.js (`node
# build-web/cerchio.js`), build-web/site/ the static folder of the web page, and the fault program
# for the tests. The page's terminal comes from web/node_modules (make setup runs npm ci there).
WEB_TOOLS = command -v em++ >/dev/null && [ -d web/node_modules/@xterm/xterm ]

build-web: setup ## build the WebAssembly programs for Node.js and the page
	@if $(WEB_TOOLS); then \
	  cmake --preset web >/dev/null && cmake --build --preset web; \
	else $(call missing,not built: emscripten or the page's npm packages (web/node_modules) are not installed); fi

# The Node.js program through the host's e2e, overflow, long-run and fault suites, and the page in
# headless Chromium against the Linux program's terminal screen.
test-web: configure build-web ## the Node.js program's suites and the page in Chromium
	@cmake --build --preset release
	@ctest --preset web

# The release: the source archive, two Debian packages, two zips and SHA256SUMS in dist/
# (scripts/dist).
dist: ## every release package and the sources, in dist/
	@./scripts/setup dist
	@./scripts/dist

# This machine's own Debian package alone (amd64 on Linux x86-64), with only what it needs.
deb: ## this machine's own Debian package alone, in dist/
	@./scripts/setup deb
	@./scripts/dist --host

# Each package as a user meets it, lintian's verdict on the Debian ones, and second builds
# elsewhere, from a clone of the commit and from the source archive without git, compared byte for
# byte (tests/install/packages).
test-dist: dist ## test the packages, and their builds elsewhere
	@cmake -S tests/install/packages -B build-dist >/dev/null
	@ctest --test-dir build-dist --output-on-failure

# Every preset's build folder, and those the targets and scripts make beside them.
BUILD_DIRS = $(shell sed -n 's|.*"binaryDir": *"$${sourceDir}/\([^"/]*\)".*|\1|p' CMakePresets.json) \
             build-dist build-fuzz dist
clean: ## remove every build folder and dist/
	@rm -rf $(sort $(BUILD_DIRS))

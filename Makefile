# The two commands of the kit: `make test` and `make run`. Both install what
# is missing first (tools/install-deps.sh).
#
# Each build is configured by its preset in CMakePresets.json, which holds
# its generator, build type, compilers and options; the Makefile adds only
# the folders below (-B), which may be moved (make test BUILD=elsewhere).
BUILD ?= build
# A second build of everything that needs no Qt, with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer, and the fuzz targets.
CHECK_BUILD ?= build-check
# A Release build for the benchmarks (make bench).
BENCH_BUILD ?= build-bench
# The Windows programs (plinda, mardo-migrate, mardo-create-db, the sample
# writer) and the Qt-free code, cross-compiled with MinGW-w64; the tests run
# under Wine. The build leaves the release programs, their zip and their MSI
# in WINDOWS_RELEASE.
WINDOWS_BUILD ?= build-windows
WINDOWS_RELEASE = $(WINDOWS_BUILD)/release
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300

.PHONY: help all deps configure build programs check-build windows-build windows format-check tidy test fuzz bench run package clean

all: build ## the same as make build

# Each target with the text after its "##".
help: ## lists the targets
	@awk -F ':.*## ' '/^[a-z-]+:.*## / { printf "  %-14s %s\n", $$1, $$2 }' $(firstword $(MAKEFILE_LIST))

# Which packages deps installs: test (everything) or run (what building and
# running the programs needs; make run asks for no more).
DEPS ?= test
deps: ## installs the Debian packages that are missing (tools/install-deps.sh; DEPS=run: fewer)
	@tools/install-deps.sh $(DEPS)

configure: deps
	cmake --preset default -B $(BUILD)

build: configure ## the programs and their tests, RelWithDebInfo, in $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# What make run starts, without the tests.
RUN_PROGRAMS = kolvander-sample plinda mardo-create-db travin
programs: configure ## only the programs make run starts, in $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_PROGRAMS)

check-build: deps ## the Qt-free code with clang and the sanitizers, and the fuzz targets, in $(CHECK_BUILD)
	cmake --preset sanitize -B $(CHECK_BUILD)
	cmake --build $(CHECK_BUILD) -j $(JOBS)

# The Linux build beside it holds the plinda that plinda.exe is compared with.
windows-build: build ## the Windows programs and their tests (MinGW-w64, Wine), in $(WINDOWS_BUILD)
	cmake --preset windows -B $(WINDOWS_BUILD) -DKIT_LINUX_BUILD=$(abspath $(BUILD))
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@# Wine makes its prefix at the first start, which takes longer than ctest
	@# waits for a test program to list its tests: start it once here.
	$(WINDOWS_BUILD)/wine-run.sh cmd /c exit </dev/null

# The Windows programs in one folder, stripped, with LEESMIJ.txt for the
# shop, as a zip and as an MSI (packaging/windows); they need only the DLLs of
# Windows itself.
windows: deps ## the Windows programs for release, stripped, as a zip and an MSI, in $(WINDOWS_RELEASE)
	cmake --preset windows-release -B $(WINDOWS_BUILD)
	rm -rf $(WINDOWS_RELEASE)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target windows_release
	cmake -DOBJDUMP=x86_64-w64-mingw32-objdump \
	  "-DPROGRAMS=$$(ls $(WINDOWS_RELEASE)/kolvander-mardo-kit/*.exe | paste -sd ';')" \
	  -P tests/windows/only_system_dlls.cmake
	@echo "make windows: the programs are in $(WINDOWS_RELEASE)/kolvander-mardo-kit/, zipped as" \
	  "$$(ls $(WINDOWS_RELEASE)/*.zip), and their MSI is $$(ls $(WINDOWS_RELEASE)/*.msi)"

# Every C++ file as .clang-format writes it.
format-check: deps ## fails when a C++ file differs from .clang-format
	@tools/check-format.sh

# clang-tidy with .clang-tidy on the files of both Linux builds (the fuzz
# targets are only in the clang build), and again on the files of the
# Windows build as Windows code: its halves of the POSIX/Windows pairs,
# importer/win32 and travin.exe, and the Windows side of the rest.
tidy: build check-build windows-build ## clang-tidy with .clang-tidy, on the Linux and the Windows code; fails on any finding
	JOBS=$(JOBS) tools/run-clang-tidy.sh $(BUILD) $(CHECK_BUILD) $(WINDOWS_BUILD)

test: format-check build check-build windows-build tidy ## the format check, the three builds and clang-tidy, then the tests of each build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(CHECK_BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS, keeping its corpus in fuzz/corpus.
fuzz: check-build ## runs each fuzz target for FUZZ_SECONDS
	@for target in $(CHECK_BUILD)/fuzz/fuzz_*; do \
	  name=$$(basename $$target); mkdir -p fuzz/corpus/$$name; \
	  echo "== $$name"; $$target -max_total_time=$(FUZZ_SECONDS) fuzz/corpus/$$name || exit 1; \
	done

# Builds the benchmarks first, then runs each on its own and prints its
# table: plinda against its floor and cat (bench/plinda), and the whole migration, plinda
# and travin's automatic import against a bulk insert through SQLite's C API
# (bench/import), mardo-migrate against plinda and travin (bench/migrate), and
# travin's start on 1,000,000 customers (bench/window). Where $(WINDOWS_BUILD)
# holds the Windows programs (make windows-build), mardo-migrate.exe and
# travin.exe are timed under Wine beside them.
bench: deps ## the benchmarks, in $(BENCH_BUILD) (bench/README.md)
	cmake --preset release -B $(BENCH_BUILD) -DKIT_BENCH_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD))
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target plinda kolvander-sample import_bench mardo-migrate travin_headless mardo-create-db travin window_start
	cmake --build $(BENCH_BUILD) --target bench_plinda
	cmake --build $(BENCH_BUILD) --target bench_import
	cmake --build $(BENCH_BUILD) --target bench_migrate
	cmake --build $(BENCH_BUILD) --target bench_window

# A sample Kolvander folder through plinda into a fresh Mardo database, and
# travin started on it (tools/run-sample.sh; it needs a display).
run: ## travin on a sample Kolvander folder and a fresh Mardo.db (needs a display)
	@BUILD=$(BUILD) tools/run-sample.sh check-display
	@$(MAKE) --no-print-directory programs DEPS=run
	@BUILD=$(BUILD) tools/run-sample.sh

# The Debian package of the kit, in $(BUILD) (see README: installing it).
package: build ## the Debian package, in $(BUILD)
	cd $(BUILD) && cpack -G DEB

clean: ## removes every build folder
	rm -rf $(BUILD) $(CHECK_BUILD) $(BENCH_BUILD) $(WINDOWS_BUILD)

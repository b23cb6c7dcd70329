# The two commands of the README. Both install what is missing first.
JOBS ?= 2

.PHONY: run test build deps asan sanitize bench fuzz deb clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default

run: build
	@if [ -x build/bin/quillbury ]; then build/bin/quillbury; \
	else echo "The window is not built yet: running the simulator instead."; \
	build/bin/quillbury-sim --games 100 --players 3 --seed 1; fi

test: build
	@cd build && ctest --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory sanitize

# The rules, the save files and the texts, their tests and the fuzz replays over the corpus,
# again under the address and undefined-behaviour sanitizers: the part that reads what a file
# or a player hands it. Only these are built; `make asan` takes everything.
SANITIZED_TESTS = test_localisation test_core test_persistence
FUZZ_REPLAYS = replay_fuzz_xml replay_fuzz_game_file
sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize --target $(SANITIZED_TESTS) $(FUZZ_REPLAYS)
	@for t in $(SANITIZED_TESTS); do build-sanitize/bin/$$t --gtest_brief=1 || exit 1; done
	@for r in $(FUZZ_REPLAYS); do build-sanitize/bin/$$r fuzz/corpus || exit 1; done

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@cd build-asan && ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in build/bin/bench_*; do $$b; done

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# The Debian package, built with dpkg-buildpackage from a copy of the tree, into build/deb/.
deb: deps
	@scripts/build-deb

clean:
	@rm -rf build build-asan build-sanitize build-fuzz

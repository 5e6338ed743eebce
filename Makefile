# make        builds the plug-ins into dist/
# make test   builds everything and runs every test
# make bench  runs the benchmarks
# make fuzz   runs the fuzz targets for a bounded time (FUZZ_SECONDS each)
FUZZ_SECONDS ?= 120

.PHONY: all deps test bench fuzz clean

all: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows --target dist

deps:
	@scripts/install-deps

test: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows
	cmake --preset native >/dev/null
	cmake --build --preset native
	ctest --preset native
	ctest --preset windows

bench: deps
	scripts/bench

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build dist

# make        builds the plug-ins and paints the texture dictionaries into dist/
# make test   builds everything and runs every test
# make bench  runs the benchmarks
# make fuzz   runs the fuzz targets for a bounded time (FUZZ_SECONDS each)
FUZZ_SECONDS ?= 120

.PHONY: all deps textures test bench fuzz clean

all: deps textures
	cmake --preset windows >/dev/null
	cmake --build --preset windows --target dist

# The texture dictionaries, painted by a native build of the painter.
textures: deps
	cmake --preset tools >/dev/null
	cmake --build --preset tools

deps:
	@scripts/install-deps

test: deps textures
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

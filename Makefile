# make        builds the plug-ins and the tools and paints the texture dictionaries into dist/
# make test   builds everything and runs every test
# make bench  runs the benchmarks
# make fuzz   runs the fuzz targets for a bounded time (FUZZ_SECONDS each): the parsers and the drawing code
# make release  builds and packs dist/ and the players' guide into Quillon-<VERSION>.zip
# make preview  draws the HUD, a loading screen and the pause menu with the shipped files into dist/preview/
# make check-settings FILE=path [KIND=settings|colours|ini]
#             checks a quillon.dat, hudcolor.dat or Endurix.ini
FUZZ_SECONDS ?= 120
PREVIEW_SIZES ?= 1920x1080 1280x1024 2560x1080 1080x1920

.PHONY: all deps textures test bench fuzz clean check-settings release preview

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
	cmake --preset portable >/dev/null
	cmake --build --preset portable
	ctest --preset native
	ctest --preset portable
	ctest --preset windows

bench: deps
	scripts/bench

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	scripts/fuzz $(FUZZ_SECONDS)

check-settings: deps
	@test -n "$(FILE)" || { echo "usage: make check-settings FILE=path [KIND=settings|colours|ini]" >&2; exit 2; }
	@cmake --preset native >/dev/null
	@cmake --build --preset native --target quillon-check >/dev/null
	@build/native/quillon-check $(if $(KIND),--kind $(KIND)) "$(FILE)"

preview: all
	@mkdir -p dist/preview
	@for size in $(PREVIEW_SIZES); do \
	  scripts/wine-run dist/tools/quillon-preview.exe --settings data/Quillon/quillon.dat \
	    --size $$size --out dist/preview/hud-$$size.png || exit 1; \
	  for screen in loading menu; do \
	    scripts/wine-run dist/tools/quillon-preview.exe --screen $$screen --settings dist/Quillon/quillon.dat \
	      --size $$size --out dist/preview/$$screen-$$size.png || exit 1; \
	  done; \
	done

release: all
	scripts/release

clean:
	rm -rf build dist Quillon-*.zip

# make        builds the plug-ins and the tools and paints the texture dictionaries into dist/
# make test   builds everything and runs every test
# make bench  runs the benchmarks
# make fuzz   runs the fuzz targets for a bounded time (FUZZ_SECONDS each): the parsers and the drawing code
# make release  builds and packs dist/ and the players' guide into Quillon-<VERSION>.zip
# make preview  draws every scene of the HUD, a loading screen, the pause menu and the outlines
#             with the shipped files into dist/preview/
# make docs-previews  draws the README's pictures of the preview (docs/preview-*.png) again
# make studio-screenshot [OUT=docs/studio.png]
#             the README's screenshot of the layout editor, taken in chromium
# make check-settings FILE=path [KIND=settings|colours|ini]
#             checks a quillon.dat, hudcolor.dat or Endurix.ini
FUZZ_SECONDS ?= 120
PREVIEW_SIZES ?= 1920x1080 1280x1024 2560x1080 1080x1920
PREVIEW_SCENES ?= on-foot vehicle aircraft mission script-menu loading menu

.PHONY: all deps textures test bench fuzz clean check-settings release preview docs-previews studio-screenshot

all: deps textures
	cmake --preset windows >/dev/null
	cmake --build --preset windows --target dist
	cmake --preset wasm >/dev/null
	cmake --build --preset wasm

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
	cmake --preset wasm >/dev/null
	cmake --build --preset wasm
	ctest --preset native
	ctest --preset portable
	ctest --preset wasm
	ctest --preset windows

bench: deps
	scripts/bench

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	scripts/fuzz $(FUZZ_SECONDS)

# The checker runs while make reads this file, so that its own exit status
# comes through: with warnings (1) make's question mode (-q) ends make with
# status 1 and without an error line of its own.
ifeq ($(MAKECMDGOALS),check-settings)
ifneq ($(FILE),)
CHECK_REPORT := build/check-settings.txt
CHECK_STATUS := $(shell rm -f $(CHECK_REPORT); scripts/install-deps >&2 && mkdir -p build && cmake --preset native >/dev/null && \
  cmake --build --preset native --target quillon-check >/dev/null && \
  build/native/quillon-check $(if $(KIND),--kind $(KIND)) "$(FILE)" >$(CHECK_REPORT); echo $$?)
CHECK_OUTPUT := $(if $(wildcard $(CHECK_REPORT)),$(file <$(CHECK_REPORT)))
ifneq ($(CHECK_OUTPUT),)
$(info $(CHECK_OUTPUT))
endif
ifeq ($(CHECK_STATUS),1)
MAKEFLAGS += -q
endif
endif
endif

check-settings:
	@test -n "$(FILE)" || { echo "usage: make check-settings FILE=path [KIND=settings|colours|ini]" >&2; exit 2; }
	@exit $(CHECK_STATUS)

preview: all
	@mkdir -p dist/preview
	@for size in $(PREVIEW_SIZES); do \
	  for scene in $(PREVIEW_SCENES); do \
	    scripts/wine-run dist/tools/quillon-preview.exe --scene $$scene --settings dist/Quillon/quillon.dat \
	      --size $$size --out dist/preview/$$scene-$$size.png || exit 1; \
	  done; \
	  scripts/wine-run dist/tools/quillon-preview.exe --outline --settings dist/Quillon/quillon.dat \
	    --size $$size --out dist/preview/outline-$$size.png || exit 1; \
	done

# The README's pictures of the preview, with the shipped files.
docs-previews: all
	scripts/wine-run dist/tools/quillon-preview.exe --settings dist/Quillon/quillon.dat --size 960x540 \
	  --out docs/preview-960x540.png
	scripts/wine-run dist/tools/quillon-preview.exe --settings dist/Quillon/quillon.dat --size 512x640 \
	  --out docs/preview-512x640.png
	scripts/wine-run dist/tools/quillon-preview.exe --outline --settings dist/Quillon/quillon.dat --size 1280x720 \
	  --out docs/preview-outline-1280x720.png

release: all
	scripts/release

studio-screenshot: textures
	cmake --preset wasm >/dev/null
	cmake --build --preset wasm
	cmake -DDIR=build/wasm/browser-tests -DNPM=$$(command -v npm) -P tests/browser/install.cmake
	NODE_PATH=build/wasm/browser-tests/node_modules node tools/quillon-studio/screenshot.js \
	  dist/tools/quillon-studio.html $(or $(OUT),docs/studio.png)

clean:
	rm -rf build dist Quillon-*.zip

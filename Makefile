# Plain `make` builds the game, `make run` builds just the game and starts it, `make test` builds everything
# and runs every test; `make install` installs the release build (PREFIX, DESTDIR as usual).
PRESET ?= dev
BUILD  := build/$(PRESET)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: game run test deps configure build clean bench assets-preview screenshots install uninstall

game: configure
	@cmake --build --preset $(PRESET) --target blockgrid

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: game
	@exec $(BUILD)/host/blockgrid $(ARGS)

test: build
	@ctest --preset $(PRESET)

# Contact sheet of every frame (and screen mock-ups beside it) in $(BUILD)/assets-preview*.png, for review.
assets-preview: configure
	@cmake --build --preset $(PRESET) --target assets_preview

# The README's pictures, taken from the real game through its automation interface (the script lists them).
screenshots: game
	@tools/automation/screenshots.py --binary $(BUILD)/host/blockgrid --out docs/screenshots

# Builds the release game only when it is not there yet, so `sudo make install` after `make PRESET=release`
# writes nothing as root into the build folder.
install:
	@[ -x build/release/host/blockgrid ] || $(MAKE) --no-print-directory PRESET=release game
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"
	@# Menus and icon themes pick the new files up at once; staged installs (DESTDIR) leave that to the package.
	@if [ -z "$(DESTDIR)" ]; then \
	  update-desktop-database -q "$(PREFIX)/share/applications" 2>/dev/null || true; \
	  gtk-update-icon-cache -q -t "$(PREFIX)/share/icons/hicolor" 2>/dev/null || true; \
	fi

uninstall:
	@if [ -f build/release/install_manifest.txt ]; then \
	  xargs -d '\n' rm -fv < build/release/install_manifest.txt; \
	else echo "make uninstall: nothing recorded; run it from the tree that was installed" >&2; exit 1; fi

bench:
	@$(MAKE) PRESET=release build
	@./bench/run.sh build/release

clean:
	rm -rf build

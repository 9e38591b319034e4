# Plain `make` builds the game, `make run` builds just the game and starts it, `make test` builds everything
# and runs every test; `make install` installs the release build (PREFIX, DESTDIR as usual).
PRESET ?= dev
BUILD  := build/$(PRESET)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: game run test deps configure build clean bench assets-preview screenshots install uninstall crash-trials \
        power-trials soak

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

# Kills the real game 1 000 times at random moments of a move and checks the store and the resumed game.
crash-trials:
	@$(MAKE) --no-print-directory PRESET=release game
	@BLOCKGRID_BINARY=build/release/host/blockgrid SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
	  python3 tools/automation/crash_trials.py --trials $(or $(TRIALS),1000)

# Cuts the power under the real game 1 000 times (writes not yet synced are lost) and checks the store and
# the resumed game.
power-trials:
	@$(MAKE) --no-print-directory PRESET=release configure
	@cmake --build --preset release --target blockgrid powercut
	@BLOCKGRID_BINARY=build/release/host/blockgrid SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
	  python3 tools/automation/power_trials.py --trials $(or $(TRIALS),1000) --shim build/release/tests/libpowercut.so

# The bot plays 10 000 games in one process (and 100 more with every frame drawn); memory must stay flat.
soak:
	@$(MAKE) --no-print-directory PRESET=release game
	@BLOCKGRID_BINARY=build/release/host/blockgrid SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
	  python3 tools/automation/soak.py --games $(or $(GAMES),10000)
	@BLOCKGRID_BINARY=build/release/host/blockgrid SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
	  python3 tools/automation/soak.py --games $(or $(DRAWN_GAMES),100) --draw

bench:
	@$(MAKE) PRESET=release build
	@./bench/run.sh build/release

clean:
	rm -rf build

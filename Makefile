# Plain `make` builds the game, `make run` builds just the game and starts it, `make test` builds everything
# and runs every test; `make install` installs the release build (PREFIX, DESTDIR as usual), `make uninstall`
# removes it again (the same PREFIX and DESTDIR); `make deb` builds the Debian package into build/deb/.
PRESET ?= dev
BUILD  := build/$(PRESET)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: game run test deps configure build clean bench assets-preview screenshots install uninstall deb crash-trials \
        power-trials soak reproducible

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
# Menus and icon themes pick the new files up at once; staged installs (DESTDIR) leave that to the package.
install:
	@[ -x build/release/host/blockgrid ] || $(MAKE) --no-print-directory PRESET=release game
	@scripts/install-tree.sh install build/release "$(PREFIX)" "$(DESTDIR)"

# Removes what an install of this tree puts under $(DESTDIR)$(PREFIX), and the folders that install made.
uninstall:
	@[ -f build/release/CMakeCache.txt ] || { echo "make uninstall: no release build here to tell what was installed" >&2; exit 1; }
	@scripts/install-tree.sh uninstall build/release "$(PREFIX)" "$(DESTDIR)"

# The Debian package, built offline from the tracked files of this tree in build/deb/ (the .deb lands there).
deb:
	@./scripts/install-deps.sh --deb
	@scripts/build-deb.sh build/deb

# Builds the package twice in two folders and compares the binary, the asset tree and the .deb.
reproducible:
	@./scripts/install-deps.sh --deb
	@scripts/check-reproducible.sh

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

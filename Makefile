# The two commands of the quick start: `make run` plays the game, `make test` runs every test.
PRESET ?= dev
BUILD  := build/$(PRESET)

.PHONY: run test deps configure build clean bench assets-preview

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	@if [ -x $(BUILD)/host/blockgrid ]; then exec $(BUILD)/host/blockgrid $(ARGS); \
	else echo "make run: the desktop build (host/blockgrid) is not there yet; 'make test' runs the headless game." >&2; exit 1; fi

test: build
	@ctest --preset $(PRESET)

# Contact sheet of every frame (and screen mock-ups beside it) in $(BUILD)/assets-preview*.png, for review.
assets-preview: configure
	@cmake --build --preset $(PRESET) --target assets_preview

bench:
	@$(MAKE) PRESET=release build
	@./bench/run.sh build/release

clean:
	rm -rf build

# The two commands of the README. Both install what is missing, configure,
# build and generate data/ before they play the demo or run the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

CAPTURE = ./$(BUILD)/tools/capture/tarvex-capture

.PHONY: all deps configure build run capture test clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# Without a display there is nothing to watch: the demo is rendered to
# tarvex.mp4 instead, frame by frame (see capture).
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD)/app/tarvex; \
	else \
	  echo "No display: rendering the whole demo to tarvex.mp4 instead of playing it."; \
	  $(CAPTURE) -o tarvex.mp4; \
	fi

# The whole demo as a video, tarvex.mp4, with or without a display.
capture: build
	$(CAPTURE) -o tarvex.mp4

test: build
	SDL_AUDIODRIVER=dummy ./scripts/with-display.sh \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) data

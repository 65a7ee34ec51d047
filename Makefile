# The two commands of the README. Both install what is missing, configure,
# build and generate data/ before they play the demo or run the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

CAPTURE = ./$(BUILD)/tools/capture/tarvex-capture

.PHONY: all deps configure build run capture test bench install format clean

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

# What the demo costs on this machine: frame times per scene against the
# machine's fill floor, start-up, memory, physics, the module player and a
# capture; then the offset between the music position the frames read and
# what a sound server plays. Prints a table and keeps the figures in
# bench/results/. Figures
# from a busy machine mean little: the table says the load average.
bench: build
	@mkdir -p bench/results
	./$(BUILD)/bench/demo/tarvex-bench --capture $(CAPTURE) \
	  --json bench/results/$$(date +%Y-%m-%d-%H%M%S).json
	@echo "Music position against what a PulseAudio null sink plays (77: no server here):"
	@status=0; ./scripts/sound-server.sh run ./$(BUILD)/tools/sound_sync/ostrel-sound-sync --load 1 \
	  --json bench/results/$$(date +%Y-%m-%d-%H%M%S)-sound-sync.json || status=$$?; \
	  [ $$status -eq 0 ] || [ $$status -eq 77 ]

# The engine for programs outside this repository: headers, libraries, the
# CMake package and ostrel.pc under PREFIX (docs/engine.md).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Every tracked C++ file formatted as .clang-format says; CI checks it.
format: deps
	./scripts/format.sh

clean:
	rm -rf $(BUILD) data

# The two set-up commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
XVFB = xvfb-run -a -s "-screen 0 1024x768x24"

.PHONY: run sample test build deps configure clean

deps:
	./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test, headless: SDL and OpenGL under Xvfb, Qt on its offscreen platform, no sound card.
test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
		$(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 300

run: build
	./tools/run.sh $(BUILD_DIR)

# The sample show, compiled into a screensaver and played full screen.
sample: build
	./tools/run.sh $(BUILD_DIR) sample

clean:
	rm -rf $(BUILD_DIR)

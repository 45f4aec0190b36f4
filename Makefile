# The two set-up commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
SANITIZED_BUILD_DIR ?= build-sanitized
JOBS ?= $(shell nproc)
XVFB = xvfb-run -a -s "-screen 0 1024x768x24"
# Every test, headless: SDL and OpenGL under Xvfb, Qt on its offscreen platform, no sound card.
# Run in the build folder; both test targets run the suite this one way.
RUN_TESTS = QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
	$(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 300

# The sanitizers' settings travel in the environment, so they reach every program a test
# starts (player, compiler, editor) as well as the test programs themselves. Leak checks are
# on (AddressSanitizer's default), with the system libraries' own leaks in tools/lsan.supp,
# except in the programs that draw through Mesa (tools/leak_check_off.cpp).
# Each report is written to a file of its own, named after the program: a fault in a child
# process fails the run even where the test only looks at the child's exit status.
SANITIZER_LOGS = $(abspath $(SANITIZED_BUILD_DIR))/sanitizer-logs
SANITIZER_ENV = \
	ASAN_OPTIONS=strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1:log_path=$(SANITIZER_LOGS)/report:log_exe_name=1 \
	LSAN_OPTIONS=suppressions=$(abspath tools/lsan.supp):print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$(SANITIZER_LOGS)/report:log_exe_name=1

.PHONY: run sample test test-sanitized build build-sanitized deps configure configure-sanitized clean

deps:
	./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && $(RUN_TESTS)

# The same suite built with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer,
# in a build folder of its own. Fails on a failed test and on any sanitizer report.
configure-sanitized: deps
	cmake -S . -B $(SANITIZED_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREL_SANITIZE=ON

build-sanitized: configure-sanitized
	cmake --build $(SANITIZED_BUILD_DIR) -j $(JOBS)

test-sanitized: build-sanitized
	rm -rf $(SANITIZER_LOGS) && mkdir -p $(SANITIZER_LOGS)
	cd $(SANITIZED_BUILD_DIR) && status=0 && $(SANITIZER_ENV) $(RUN_TESTS) || status=$$?; \
	if [ -n "$$(ls -A $(SANITIZER_LOGS))" ]; then \
		for report in $(SANITIZER_LOGS)/*; do echo "==== $$report"; cat "$$report"; done; \
		echo "Sanitizer reports above (kept in $(SANITIZER_LOGS))." >&2; \
		exit 1; \
	fi; \
	exit $$status

run: build
	./tools/run.sh $(BUILD_DIR)

# The sample show, compiled into a screensaver and played full screen.
sample: build
	./tools/run.sh $(BUILD_DIR) sample

clean:
	rm -rf $(BUILD_DIR) $(SANITIZED_BUILD_DIR)
